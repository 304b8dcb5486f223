#pragma once

namespace tabulex {

// The windows are laid out for Tahoma. Where the system has none, the
// Tahoma that Wine ships (Debian's fonts-wine, drawn to the same metrics) is
// loaded for this program, so captions fit the boxes made for them.
void loadInterfaceFont();

}  // namespace tabulex
