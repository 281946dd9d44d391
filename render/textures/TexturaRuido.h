#pragma once
// Ripple textures: a square grid of heights animated by a two-buffer wave simulation on a torus
// (its edges wrap around), started from two noise pictures. The visual scenery owns one of 128 or
// of 256 cells a side, as its quality setting selects, and steps it only after the rivers read its
// smoothed output, so nothing runs while no water is seen. Integer arithmetic only.
#include <cstdint>
#include <vector>

class CTexturaRuido {
public:
    virtual ~CTexturaRuido() = default;

    virtual void End() {}
    virtual bool IsOk() const = 0;
    // Reads the two start pictures and runs the first step. 0, or 1 (a picture missing, not of the
    // grid's size or not 32-bit); the object is then not started.
    [[nodiscard]] virtual int Init() = 0;
    // One step of the simulation when output was asked for since the last one. 0.
    virtual int Paso() = 0;
    // The smoothed heights (side x side, rows one after the other), recomputed after a step; asks
    // for one more step. Null when not started.
    virtual const int32_t* DarSalida() = 0;
    virtual bool EsAltaCalidad() const = 0;
};

// The simulation over a grid whose side is a power of two; the two kinds give its side, start
// pictures and output scale.
class CTexturaRuidoMalla : public CTexturaRuido {
public:
    ~CTexturaRuidoMalla() override { End(); }

    void End() override;
    bool IsOk() const override { return iniciado; }
    [[nodiscard]] int Init() override;
    int Paso() override;
    const int32_t* DarSalida() override;

    int32_t DarLado() const { return lado; }
    int32_t DarPeticiones() const { return peticiones; }
    // A cell of the grid written last (any index wraps); 0 when not started.
    int32_t DarAltura(int32_t fila, int32_t columna) const;

protected:
    CTexturaRuidoMalla(int32_t lado, int32_t desplazamientoSalida, const char* imagen1,
                       const char* imagen2);

private:
    using TMalla = std::vector<int32_t>;

    // Fills the grid from the first byte of each pixel of the picture; 1 when it is not a 32-bit
    // picture of the grid's size or cannot be read.
    [[nodiscard]] int CargarMalla(const char* nombre, TMalla& malla) const;
    int32_t Indice(int32_t fila, int32_t columna) const;
    // Calls celda(column, left column, right column) for every column of a row.
    template <class F>
    void RecorrerFila(F celda) const;
    // The output from the grid written last.
    void Suavizar();

    const int32_t lado;
    const int32_t desplazamientoSalida;
    const char* const imagenes[2];

    bool iniciado = false;
    bool salidaSucia = false;
    TMalla mallas[2];
    TMalla salida;
    TMalla sumasFilas;  // each cell with its left and right neighbours, for the output
    int32_t siguiente = 0;
    int32_t peticiones = 0;
};

class CTexturaRuido128 : public CTexturaRuidoMalla {
public:
    CTexturaRuido128();
    bool EsAltaCalidad() const override { return false; }
};

class CTexturaRuido256 : public CTexturaRuidoMalla {
public:
    CTexturaRuido256();
    bool EsAltaCalidad() const override { return true; }
};
