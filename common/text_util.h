// Small text helpers shared by the windows of every subsystem: phone numbers
// in their stored (digits only) and display (dashed) forms, line breaks, and
// the text handed to HTML pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes '0' to '9' of the text, in order; everything else is dropped.
std::string GetDigitsOnly(const std::string& text);
// Those digits read as one decimal number: 0 when there are none, the int64
// maximum when they pass it. A minus sign is dropped with the other
// non-digits, so "-1" reads as 1.
int64_t DigitsNumber(std::string_view text);
// The same number as an int: the int maximum when the digits pass it.
int DigitsValue(std::string_view text);

// The display form of a digits-only phone number: 0212345678 -> 02-1234-5678,
// 01012345678 -> 010-1234-5678, 12345678 -> 1234-5678. The two fixed texts
// shown in place of a number come back unchanged. Lengths count bytes of
// code page 949, and a character is never split: "발신번호 표시 제한" ->
// "발신-번호 표시 제한".
std::string FormatPhoneNumber(const std::string& number);

// Which of a contact's numbers to dial: 1 mobile, 2 office, 3 home, 4 fax.
// The preferred one when it is 1 to 4 and that number is not empty, otherwise
// the first non-empty one in that order, 0 when all four are empty.
int GetValidPhonePriority(int preferred, const std::string& mobile, const std::string& office,
                          const std::string& home, const std::string& fax);

// Line breaks of a text from a text box, whatever it brings (typed, pasted
// from another system, or stored by an earlier version), in one form: a CR
// LF pair is one break, and every other CR and every other LF is a break of
// its own, as the box shows them (so LF CR is two breaks). CrLfLineBreaks
// writes each break as CR LF, the form the memos and to-dos store;
// LfLineBreaks writes each as one LF, the form messages leave the windows in
// and text boxes are given.
std::string CrLfLineBreaks(std::string_view text);
std::string LfLineBreaks(std::string_view text);

// The text with each CR LF pair replaced by `with`: how a list row or a
// window's one-line field shows a stored multi-line text.
std::string ReplaceCrLf(std::string_view text, std::string_view with);

std::string Int64ToString(int64_t value);
std::string IntToString(int value);

// The text as UTF-8 for the JSON handed to HTML pages.
std::string AnsiToUtf8(const std::string& text);
