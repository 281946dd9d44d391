#pragma once
// A burning meadow: flames and smoke over every burning cell. Each cell is its owner's point,
// added while it burns and removed when it stops; its flames and smoke read the point's position
// and intensity at every emission, so a cell that flares or dies down needs no new entry.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EfectoFuegoPradera.h"
#include "engine3d/effects/EfectoHumoPradera.h"
#include "world/ParametrosEfectos.h"

class CEfectoFuegoConHumoPradera
    : public CEfectoCompuestoDoble<TParamsFuegoPradera, TParamsHumoPradera> {
public:
    ~CEfectoFuegoConHumoPradera() override;
    // Null records are the defaults; the cells of an earlier launch are dropped. 0 or the first
    // part's failure.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsFuegoPradera* fuego,
                 const TParamsHumoPradera* nuevoHumo);
    void PonerLuzTerreno(bool valor) override;
    // Turns the smoke's spawn rectangle.
    void PonerAngulo(float valor);
    // A key already in (activo non-zero) changes nothing; otherwise its activo takes the cell's
    // id and both parts get a source that follows it.
    void AgregarCelda(TPuntoEfecto* clave);
    // The same, each part emitting five particles from the new cell at once.
    void AgregarCeldaConRafaga(TPuntoEfecto* clave);
    // The cell of the key's id leaves both parts; the key's activo is left to its owner.
    void QuitarCelda(TPuntoEfecto* clave);
    void AnyadirPunto(TPuntoEfecto* punto) override { AgregarCelda(punto); }
    void QuitarPunto(TPuntoEfecto* punto) override { QuitarCelda(punto); }
    int32_t DarTipo() const override { return 16; }

    int32_t DarNumCeldas() const { return int32_t(celdas.size()); }
    CEfectoFuegoPradera& DarFuego() { return llamas; }
    CEfectoHumoPradera& DarHumo() { return humo; }

protected:
    int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                    const TParamsFuegoPradera& nuevoFuego,
                    const TParamsHumoPradera& nuevoHumo) override {
        return Init(nuevaLista, viento, &nuevoFuego, &nuevoHumo);
    }

private:
    struct TCelda {
        int32_t id = 0;
        TFocoParticulas fuego;
        TFocoParticulas humo;
    };

    TCelda* NuevaCelda(TPuntoEfecto* clave);
    void VaciarCeldas();

    CEfectoFuegoPradera llamas;
    CEfectoHumoPradera humo;
    float angulo = 0.0f;
    int32_t siguienteCelda = 1;
    std::vector<std::unique_ptr<TCelda>> celdas;
};
