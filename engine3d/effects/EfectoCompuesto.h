#pragma once
// An effect made of complete effects embedded as parts: it has no particles of its own and passes
// every step, frame, placement and switch on to its parts in their order. Only the composite is
// registered; it lives while any part does.
#include <cstdint>
#include <cstddef>
#include <vector>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/Efecto.h"

class CEfectoCompuesto : public CEfecto {
public:
    [[nodiscard]] int32_t CrearBuffers(CGestorEfectos* gestor) override;
    void Interpolar(void* contexto, float t) override;
    void Dibujar(CRenderContext* contexto) override;
    void Reset() override;
    void Actualizar(uint32_t tiempoMs) override;
    // The parts stop or start; the composite's own flags stay.
    void Activar(bool activar) override;
    bool IsActivo() const override;
    using CEfecto::PonerPosicion;
    void PonerPosicion(float x, float y, float z) override;
    void PonerIntensidad(float valor) override;

    int32_t DarNumPartes() const { return int32_t(partes.size()); }
    CEfecto* DarParte(int32_t i) const { return partes[size_t(i)]; }

protected:
    // Its own effect holds one particle and no components; the parts follow. 0.
    int32_t Init(CListaEfectos* nuevaLista);
    void AnyadirParte(CEfecto* parte) { partes.push_back(parte); }

private:
    std::vector<CEfecto*> partes;  // not owned: members of the concrete class
};

// A composite of two records, one a block of the world's set-up: block 0 sets the first record and
// puts the second back to its defaults, block 1 sets the second over the first as it stands.
template <class TPrimero, class TSegundo>
class CEfectoCompuestoDoble : public CEfectoCompuesto {
public:
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override {
        TPrimero nuevoPrimero;
        LeerBloque(bloque, &nuevoPrimero);
        return Iniciar(nuevaLista, viento, nuevoPrimero, TSegundo{});
    }
    [[nodiscard]] int32_t ConfigurarBloque(int32_t numero, CListaEfectos* nuevaLista,
                                           CTurbulencia* viento,
                                           const TParametrosEfecto* bloque) override {
        if (numero != 1) {
            return CEfectoCompuesto::ConfigurarBloque(numero, nuevaLista, viento, bloque);
        }
        TSegundo nuevoSegundo;
        LeerBloque(bloque, &nuevoSegundo);
        const TPrimero actual = primero;
        return Iniciar(nuevaLista, viento, actual, nuevoSegundo);
    }
    const TPrimero& DarPrimero() const { return primero; }
    const TSegundo& DarSegundo() const { return segundo; }

protected:
    // Keeps the records (null: the defaults), starts the composite and sets its two parts up in
    // order, each appended right after its set-up; 0, or the first failure, after which the
    // second part is not set up.
    template <class FPrimera, class FSegunda>
    int32_t IniciarPartes(CListaEfectos* nuevaLista, const TPrimero* nuevoPrimero,
                          const TSegundo* nuevoSegundo, CEfecto* parteA, FPrimera iniciarA,
                          CEfecto* parteB, FSegunda iniciarB) {
        Reset();
        primero = nuevoPrimero ? *nuevoPrimero : TPrimero{};
        segundo = nuevoSegundo ? *nuevoSegundo : TSegundo{};
        (void)CEfectoCompuesto::Init(nuevaLista);
        int32_t resultado = iniciarA();
        AnyadirParte(parteA);
        if (resultado != 0) {
            return resultado;
        }
        resultado = iniciarB();
        AnyadirParte(parteB);
        return resultado;
    }
    // The concrete Init with both records.
    virtual int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                            const TPrimero& nuevoPrimero, const TSegundo& nuevoSegundo) = 0;

    TPrimero primero;
    TSegundo segundo;
};
