// Placeholder until the virtual radio lands.
namespace virtualradio {
int Placeholder() { return 0; }
}  // namespace virtualradio
