// The ID stamp text: DDMONYY HH:MM:SS.
#include <cstdio>

#include "pc/clock.h"
#include "radio/transfers.h"

namespace zq {

void FormatStamp(char text[17]) {
  static const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  uint16_t year, again;
  uint8_t month, day, weekday, hour, minute, second, hundredths;
  // Read the date on both sides of the time, so a midnight in between cannot pair
  // one day's date with the next day's time.
  do {
    pc::DosGetDate(year, month, day, weekday);
    pc::DosGetTime(hour, minute, second, hundredths);
    uint8_t m2, d2, w2;
    pc::DosGetDate(again, m2, d2, w2);
    if (again == year && m2 == month && d2 == day) break;
  } while (true);
  if (month < 1 || month > 12) month = 1;
  std::snprintf(text, 17, "%02d%s%02d %02d:%02d:%02d", day % 100, months[month - 1],
                year % 100, hour % 100, minute % 100, second % 100);
}

}  // namespace zq
