/*
 * Turns a baud rate and a frame format into settings held in memory; the caller still has to apply
 * them to a device.
 */
#include "host/serial/serial_termios.h"

namespace host {

speed_t SpeedOf(uint32_t baud) {
  static const struct {
    uint32_t baud;
    speed_t speed;
  } table[] = {{50, B50},       {75, B75},        {110, B110},   {134, B134},     {150, B150},
               {200, B200},     {300, B300},      {600, B600},   {1200, B1200},   {1800, B1800},
               {2400, B2400},   {4800, B4800},    {9600, B9600}, {19200, B19200}, {38400, B38400},
               {57600, B57600}, {115200, B115200}};
  // The rows must stay in ascending order, since the first one not below the request wins: 14400
  // gives B19200, 0 gives B50, and anything above 115200 falls through.
  for (const auto& row : table) {
    if (baud <= row.baud) return row.speed;
  }
  return B115200;
}

void MakeRawLine(termios& t, uint32_t baud, int dataBits, int parity, int stopBits) {
  cfmakeraw(&t);
  // CSIZE covers several bits, so the size cfmakeraw chose must be cleared before another is ORed
  // in.
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  switch (dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  if (parity == 1) t.c_cflag |= PARENB | PARODD;
  if (parity == 2) t.c_cflag |= PARENB;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  t.c_cflag |= CLOCAL | CREAD;
  t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t speed = SpeedOf(baud);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
}

}  // namespace host
