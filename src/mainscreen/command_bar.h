// Row 24, the command bar with its Alt hint form, and the message row (row 23).
#pragma once

namespace zq {

void ShowCommandBar(int force);
void ShowCommandLabel(int key, int variant);
void DrawFileName();
void ShowMessage(int code);

void ResetCommandBar();

}  // namespace zq
