#pragma once
// A cell of an integer grid (the logic map and its bitmaps): column x, row z.
#include <cstdint>

struct TCelda {
    int32_t x = 0;
    int32_t z = 0;

    bool operator==(const TCelda&) const = default;
};

// A run of cell offsets of fixed capacity, allocated through the memory manager and read once in
// order with a centre added: the point arrays of the circle and ellipse walkers.
class CPuntosCelda {
public:
    CPuntosCelda() = default;
    ~CPuntosCelda() { Destruir(); }
    CPuntosCelda(const CPuntosCelda&) = delete;
    CPuntosCelda& operator=(const CPuntosCelda&) = delete;

    // Room for capacidad points (any previous ones are freed), empty, read from the first.
    // Returns 0; 1 when out of memory or capacidad is not positive.
    [[nodiscard]] int Crear(int capacidad);
    void Destruir();
    // Appends a point; a full run keeps what it has.
    void Anadir(int32_t x, int32_t z);
    // The next point plus the centre; false after the last.
    bool Siguiente(const TCelda& centro, TCelda* out);

    int DarNum() const { return num; }
    const TCelda* DarPuntos() const { return puntos; }
    const TCelda& operator[](int i) const { return puntos[i]; }

private:
    TCelda* puntos = nullptr;
    int capacidad = 0;
    int num = 0;
    int leidos = 0;
};
