// The variable parts of the main screen, painted from the MemoryImage.
#pragma once

namespace zq {

void DrawStamp();
void DrawPriority();
void DrawBankSelector(int current);
void DrawBankPage(int bank, int selected);
void DrawChannelRow(int bank, int channel, int selected);
void DrawChannelMarks(int bank, int channel);

}  // namespace zq
