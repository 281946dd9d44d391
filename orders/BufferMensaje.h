#pragma once
// The byte buffer of every order, network message and recorded order stream. It is written at its
// end and read from a separate position; values are little-endian and unaligned. Reads past the
// data never fail loudly: typed reads give 0 and keep the position, block and string reads move
// it to the end.
#include <cstdint>

// A string prefix of this byte announces a 16-bit length after it.
constexpr uint8_t kPrefijoCadenaLarga = 255;
// Longest string a prefix can announce; longer ones are cut when written.
constexpr int32_t kMaxLongitudCadena = 0xFFFF;

class CBufferMensaje {
public:
    CBufferMensaje() = default;
    ~CBufferMensaje() { End(); }
    CBufferMensaje(const CBufferMensaje&) = delete;
    CBufferMensaje& operator=(const CBufferMensaje&) = delete;

    // Empties the buffer for writing, keeping storage of at least n bytes (allocating exactly n
    // when it owns less). 0 on success, 1 when the storage could not be had (the buffer then owns
    // none).
    [[nodiscard]] int32_t Init(int32_t n);
    // Init, then reading mode.
    [[nodiscard]] int32_t InitLectura(int32_t n);
    // InitLectura, then the n bytes are copied in as the message: a received message.
    [[nodiscard]] int32_t InitDesde(const void* origen, int32_t n);
    // Frees the storage.
    void End();
    // Moves the data to storage of n + 2 x capacity bytes. False (nothing changed) when that size
    // does not fit in 31 bits or cannot be allocated.
    bool Crecer(int32_t n);

    // Appends n bytes, growing first when they do not fit. A write that cannot grow the buffer is
    // dropped and marks the buffer as having lost a write.
    void Escribir(const void* origen, int32_t n);
    // Copies n bytes from the position and advances it; when they are not all there nothing is
    // copied and the position moves to the end of the data.
    void Leer(void* destino, int32_t n);
    // Appends the other buffer's data (its read position plays no part). In reading mode the
    // buffer is emptied first, so it then holds a copy of the other one.
    void Anyadir(const CBufferMensaje& otro);
    // Outside reading mode: reading mode from the start. Returns the reading flag as it was.
    bool EmpezarLectura();
    // Sets the length (-1: the capacity), kept within the storage.
    void PonerLongitud(int32_t n);

    void EscribirByte(uint8_t valor);
    void EscribirCorto(int16_t valor);
    void EscribirEntero(int32_t valor);
    void EscribirReal(float valor);
    // A 1-byte length (up to 254) or the byte 255 and a 16-bit length, then the characters; no
    // terminator. A null text is written as an empty one.
    void EscribirCadena(const char* texto);
    void EscribirCadenaW(const char16_t* texto);
    // An angle in radians as an unsigned 16-bit fraction of a turn.
    void EscribirAngulo(float angulo);

    uint8_t LeerByte();
    int16_t LeerCorto();
    int32_t LeerEntero();
    float LeerReal();
    // Reads a string into destino, which holds max characters with the terminator (-1: no
    // limit); a longer string is cut and its rest skipped. A null destino only asks the length
    // and moves nothing. Returns the announced length.
    int32_t LeerCadena(char* destino, int32_t max);
    int32_t LeerCadenaW(char16_t* destino, int32_t max);
    float LeerAngulo();

    // Starts a block {i32 id, i32 size} at the end of the data.
    void EmpezarBloque(int32_t id);
    // Writes the current block's size, header included, into its header.
    void TerminarBloque();
    // Reads a block header at the position; returns its id.
    int32_t LeerBloque();
    // Moves the position to the end of the block last read.
    void SaltarBloque();

    const uint8_t* DarDatos() const { return datos; }
    int32_t DarLongitud() const { return longitud; }
    int32_t DarPosicion() const { return posicion; }
    int32_t DarCapacidad() const { return capacidad; }
    bool EstaLeyendo() const { return leyendo; }
    int32_t DarIdBloque() const { return idBloque; }
    int32_t DarTamanoBloque() const { return tamanoBloque; }
    int32_t DarInicioBloque() const { return inicioBloque; }
    // A write was dropped since the last Init: the message is incomplete and must not be sent.
    bool EscrituraPerdida() const { return escrituraPerdida; }

private:
    // The announced length of a string at the position and the size of its prefix.
    int32_t LeerPrefijoCadena(int32_t* tamPrefijo) const;
    // The common part of the string reads: moves past the prefix and checks that tamCaracter x
    // the announced length bytes are there. Returns the number of characters to copy into a
    // destination of max, or -1 when the string runs past the data (position then at the end).
    int32_t EmpezarCadena(int32_t anunciada, int32_t tamPrefijo, int32_t tamCaracter, int32_t max);
    // Bytes left between the position and the length.
    int32_t Restantes() const { return longitud - posicion; }
    void EscribirPrefijoCadena(int32_t n);

    bool reservado = false;
    bool leyendo = false;
    int32_t posicion = 0;
    int32_t longitud = 0;
    int32_t capacidad = 0;
    uint8_t* datos = nullptr;
    int32_t idBloque = 0;
    int32_t tamanoBloque = 0;
    int32_t inicioBloque = -1;
    bool escrituraPerdida = false;
};
