#include "core/text/string_cipher.h"

#include <cstdint>

namespace {

constexpr unsigned char kHeader0 = 0x01;
constexpr unsigned char kHeader1 = 0x11;

unsigned char swapHalves(unsigned t)
{
    return static_cast<unsigned char>((t * 16 + t / 16) % 256);
}

unsigned char checkByte(std::string_view enciphered)
{
    return static_cast<unsigned char>((STR__check_sum(enciphered) & 0x7F) + 1);
}

// An empty key acts as one zero byte.
unsigned char keyByte(std::string_view key, std::size_t j)
{
    return key.empty() ? 0 : static_cast<unsigned char>(key[j % key.size()]);
}

}  // namespace

std::string STR__encrypt(std::string_view source, std::string_view key)
{
    std::string enciphered;
    enciphered.reserve(source.size());
    for (std::size_t j = 0; j < source.size(); ++j) {
        const unsigned c = static_cast<unsigned char>(source[j]);
        if (c == 0) {
            enciphered.push_back('\0');
            continue;
        }
        const unsigned k = keyByte(key, j);
        unsigned t = (k + c) % 256;
        if (t == 0)
            t = k;
        enciphered.push_back(static_cast<char>(swapHalves(t)));
    }
    return std::string{static_cast<char>(kHeader0), static_cast<char>(kHeader1), static_cast<char>(checkByte(enciphered))} + enciphered;
}

std::string STR__decrypt(std::string_view text, std::string_view key)
{
    return STR__decrypt_data(text.substr(0, text.find('\0')), key);
}

std::string STR__decrypt_data(std::string_view text, std::string_view key)
{
    if (text.size() < 3 || static_cast<unsigned char>(text[0]) != kHeader0 || static_cast<unsigned char>(text[1]) != kHeader1
        || static_cast<unsigned char>(text[2]) != checkByte(text.substr(3)))
        return std::string(text);
    std::string plain;
    plain.reserve(text.size() - 3);
    for (std::size_t j = 0; j + 3 < text.size(); ++j) {
        if (text[j + 3] == '\0') {
            plain.push_back('\0');
            continue;
        }
        const unsigned f = swapHalves(static_cast<unsigned char>(text[j + 3]));
        const unsigned k = keyByte(key, j);
        plain.push_back(static_cast<char>(f == k ? (256 - k) % 256 : (f + 256 - k) % 256));
    }
    return plain;
}

std::string STR__CFencrypt(std::string_view utf8)
{
    return convert_bytes_CFString(STR__encrypt(utf8.substr(0, utf8.find('\0')), kSTR__fixed_key));
}

std::string STR__CFdecrypt(std::string_view textForm)
{
    return STR__decrypt(convert_CFString_bytes(textForm), kSTR__fixed_key);
}

std::string convert_bytes_CFString(std::string_view bytes)
{
    std::string textForm;
    textForm.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned byte = static_cast<unsigned char>(c);
        textForm.push_back(static_cast<char>(0x40 + (byte & 0x0F)));
        textForm.push_back(static_cast<char>(0x40 + (byte >> 4)));
    }
    return textForm;
}

std::string convert_CFString_bytes(std::string_view textForm)
{
    std::string bytes;
    bytes.reserve(textForm.size() / 2);
    for (std::size_t i = 0; i + 1 < textForm.size(); i += 2)
        bytes.push_back(static_cast<char>((static_cast<unsigned char>(textForm[i + 1]) * 16 + static_cast<unsigned char>(textForm[i]) - 64) % 256));
    return bytes;
}

unsigned char STR__check_sum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<unsigned char>(sum % 256);
}
