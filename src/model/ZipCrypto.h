#pragma once

#include <QByteArray>

#include <cstdint>

// Traditional PKWARE encryption, the cipher of the project file format. It is kept only so that project
// files stay readable by and for other copies of the program; it is weak and protects nothing.
// Debian's minizip is built without it, so archives are written and read in minizip's raw mode and the
// data passes through here.
class ZipCrypto {
public:
    static constexpr int kHeaderSize = 12;

    explicit ZipCrypto(const QByteArray& password);

    // The encrypted 12-byte header that opens an entry's data: random bytes ending in the check bytes
    // taken from the high half of the plain data's CRC-32 (the last byte is what readers verify).
    QByteArray encryptedHeader(uint32_t crc);
    // Decrypts the 12 header bytes in place and answers whether the last one equals `checkByte`: false
    // means a wrong password (or, once in 256 times, a right one that has to be confirmed by the CRC).
    bool decryptHeader(char* header, uint8_t checkByte);

    void encrypt(char* data, qsizetype size);
    void decrypt(char* data, qsizetype size);

private:
    uint8_t keyStreamByte() const;
    void updateKeys(uint8_t plain);

    uint32_t m_keys[3];
};
