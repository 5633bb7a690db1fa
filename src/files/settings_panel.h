// The F1 panel: serial port, "Unlock keyboard" and "LF insert".
#pragma once

namespace zq {

void SettingsPanel();
void DrawSetting(int row, int selected);
void ChangeSetting(int row, int step);

}  // namespace zq
