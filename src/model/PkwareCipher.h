#pragma once

#include <QByteArray>

#include <cstdint>

// Traditional PKWARE encryption, the stream cipher of encrypted ZIP entries. Each byte steps three 32-bit
// keys through CRC-32 and a multiply; the steps depend on one another, so a cipher is as fast as that chain
// allows: the keys stay in locals (registers) for a whole buffer instead of being stored after every byte.
// One cipher per entry and thread.
class PkwareCipher {
public:
    // The 12-byte encryption header every entry starts with.
    static constexpr int kHeaderSize = 12;

    explicit PkwareCipher(const QByteArray& password);

    void encrypt(unsigned char* data, qsizetype size);
    void decrypt(unsigned char* data, qsizetype size);

private:
    uint32_t m_key0 = 0x12345678;
    uint32_t m_key1 = 0x23456789;
    uint32_t m_key2 = 0x34567890;
};
