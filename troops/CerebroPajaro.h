#pragma once
// The bird's brain: birds of a kind perched close together make a flock. A flock sits hidden
// on its perch until a troop comes within 4 of it; then every bird takes off after a short
// random wait and flies to the map edge nearest to the perch, where it leaves the map and dies.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "troops/CerebroCritter.h"

// Exit edges of a flock.
enum : int32_t {
    BORDE_NINGUNO = -1,
    BORDE_Z_LEJANO = 0,
    BORDE_Z_CERO = 1,
    BORDE_X_LEJANO = 2,
    BORDE_X_CERO = 3,
};

class CCerebroPajaro : public CCerebroCritter {
public:
    ~CCerebroPajaro() override { CCerebroPajaro::End(); }

    // The critter brain's start, then perched, with no flock yet. 0, or the base's error.
    int Init(CCritter* nuevoCritter) override;
    // Empties the flock list and ends the base.
    void End() override;
    int32_t DarTipo() const override { return kTipoCerebroPajaro; }
    void Actualizar() override;
    // The critter brain's block, then the fields and the flock list by ids. 0, or 1 for a failed
    // transfer or a flock count beyond the bytes left.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Gathers the birds of its definition chained within 3.0 that have no flock yet, itself
    // included, and hands them the flock, its perch and its exit edge.
    void FormarBandada();
    // Whether a troop is close to the perch; every bird of the flock learns the answer.
    void ComprobarAlarma();

    bool EstaVolando() const { return volando != 0; }
    bool TieneBandada() const { return bandadaFormada != 0; }
    int32_t DarCuentaDespegue() const { return cuentaDespegue; }
    int32_t DarBordeSalida() const { return bordeSalida; }
    const TVector2D& DarPuntoPosado() const { return puntoPosado; }
    const TVector2D& DarPuntoSalida() const { return puntoSalida; }
    const CLista<int32_t>& DarBandada() const { return bandada; }

private:
    void Despegar();
    // Leaves its flock (its id goes from every other member's list) and dies.
    void Abandonar();
    void Ocultar();
    // The brain of a critter of the id when it is a bird; null otherwise.
    CCerebroPajaro* CerebroDe(int32_t id) const;
    void RecibirBandada(const CLista<int32_t>& miembros, const TVector2D& posado, int32_t borde);
    void RecibirAlarma(bool valor) {
        alarma = valor ? 1 : 0;
        alarmaComprobada = 1;
    }

    uint8_t volando = 0;
    TVector2D puntoSalida;
    uint8_t alarmaComprobada = 0;
    uint8_t alarma = 0;
    uint8_t bandadaFormada = 0;
    int32_t cuentaDespegue = 0;
    int32_t bordeSalida = BORDE_NINGUNO;
    TVector2D puntoPosado;
    CLista<int32_t> bandada;
};
