// The program's reversible cipher for short texts: a keyed byte substitution behind the three-byte
// header 0x01 0x11 and a check byte, so that plain input can be told apart and passed through; and
// its printable text form (two characters '@'..'O' per byte). Any thread.
#pragma once

#include <string>
#include <string_view>

// The fixed key of the text form.
inline constexpr std::string_view kSTR__fixed_key = "qx5870k2w";

// The enciphered form of the source bytes (header, check byte, bytes; no terminator).
std::string STR__encrypt(std::string_view source, std::string_view key);
// Every byte of the enciphered form deciphered, zero bytes included; an unchanged copy when the
// bytes are not in the enciphered form or their check byte does not match.
std::string STR__decrypt_data(std::string_view enciphered, std::string_view key);
// The bytes deciphered up to the first zero byte; an unchanged copy when the text is not in the
// enciphered form or its check byte does not match; empty for an empty text.
std::string STR__decrypt(std::string_view text, std::string_view key);
// The text form of the UTF-8 bytes enciphered with the fixed key, and back (unchanged bytes for a
// text not in the text form).
std::string STR__CFencrypt(std::string_view utf8);
std::string STR__CFdecrypt(std::string_view textForm);
// The text form of bytes, and its bytes back (byte i from characters 2i and 2i + 1).
std::string convert_bytes_CFString(std::string_view bytes);
std::string convert_CFString_bytes(std::string_view textForm);
// The sum of the bytes modulo 256.
unsigned char STR__check_sum(std::string_view bytes);
