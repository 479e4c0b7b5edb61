#pragma once
// Key codes as DOS delivered them: the character code (CP437, control codes
// 1..26 for Strg + letter), or 256 + BIOS scan code for extended keys.

namespace zrk::key {

inline constexpr int kExtended = 256;

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;

// Strg + letter: the control code 1..26.
constexpr int ctrl(char letter) { return letter - 'A' + 1; }
inline constexpr int CtrlC = ctrl('C');
inline constexpr int CtrlD = ctrl('D');
inline constexpr int CtrlO = ctrl('O');
inline constexpr int CtrlQ = ctrl('Q');
inline constexpr int CtrlS = ctrl('S');
inline constexpr int CtrlX = ctrl('X');
inline constexpr int CtrlZ = ctrl('Z');

constexpr int F(int n) { return kExtended + 58 + n; }          // F1..F10
constexpr int ShiftF(int n) { return kExtended + 83 + n; }     // Shift_F1..F10
constexpr int CtrlF(int n) { return kExtended + 93 + n; }      // Strg_F1..F10
constexpr int AltF(int n) { return kExtended + 103 + n; }      // Alt_F1..F10

inline constexpr int Home = kExtended + 71;
inline constexpr int Up = kExtended + 72;
inline constexpr int PgUp = kExtended + 73;
inline constexpr int Left = kExtended + 75;
inline constexpr int Right = kExtended + 77;
inline constexpr int End = kExtended + 79;
inline constexpr int Down = kExtended + 80;
inline constexpr int PgDn = kExtended + 81;
inline constexpr int Ins = kExtended + 82;
inline constexpr int Del = kExtended + 83;
inline constexpr int ShiftTab = kExtended + 15;
inline constexpr int CtrlLeft = kExtended + 115;
inline constexpr int CtrlRight = kExtended + 116;
inline constexpr int CtrlEnd = kExtended + 117;
inline constexpr int CtrlPgDn = kExtended + 118;
inline constexpr int CtrlHome = kExtended + 119;
inline constexpr int CtrlPgUp = kExtended + 132;

// BIOS scan code of each letter on the US layout, for Alt + letter.
constexpr int letterScanCode(char letter) {
  constexpr int codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  const char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  return (up >= 'A' && up <= 'Z') ? codes[up - 'A'] : 0;
}
constexpr int alt(char letter) { return kExtended + letterScanCode(letter); }
// The letter of an Alt + letter code, or 0.
constexpr char altLetter(int code) {
  for (char c = 'A'; c <= 'Z'; ++c)
    if (alt(c) == code) return c;
  return 0;
}

constexpr bool isCharacter(int code) { return code >= 32 && code <= 255 && code != 127; }

}  // namespace zrk::key
