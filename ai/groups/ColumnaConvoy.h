#pragma once
// The column of a convoy cart: the cart and at most two guard troops, one marching ahead of it
// and one behind it on its axis, each at a gap that keeps bodies and machines apart. Troops are
// held by id and looked up each time.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CMundo;
class CTropa;

// Where a convoy guard marches.
enum : int32_t {
    GUARDIA_CONVOY_SIN_PUESTO = 0,
    GUARDIA_CONVOY_DELANTE = 1,
    GUARDIA_CONVOY_DETRAS = 2,
};

// A column holds no more guards than these.
constexpr int32_t kMaxGuardiasConvoy = 2;
// Ticks a guard counts as fighting after it last fought.
constexpr int32_t kCuentaCombateConvoy = 30;

struct TGuardiaConvoy {
    int32_t idTropa = -1;
    int32_t tipo = GUARDIA_CONVOY_SIN_PUESTO;
    // Where its last move order sent it.
    float destino[2] = {};
    // Where it stood and faced when the defence began.
    float posicionGuardada[2] = {};
    float rumboGuardado = 0.0f;
    // Its side in the cart's frame: (1, 0) ahead, (-1, 0) behind.
    float direccion[2] = {};
    // From the cart's centre to its place.
    float separacion = 0.0f;
    uint8_t colocado = 0;
    // Kept and saved, never read.
    uint8_t reservado = 0;
    int32_t cuentaCombate = 0;
    int32_t cuentaReintento = 0;
    float velocidadBase = 0.0f;
    float velocidadActual = 0.0f;
};

// From the cart's centre to the guard's place: the cart's front (ahead) or back (behind), one
// cell and the guard's near half; with completa also its far half, giving the whole length the
// column needs on that side. -1 when either is not a live troop.
float DarSeparacion(const CTropa* carro, const CTropa* guardia, int32_t tipo, bool completa);

class CColumnaConvoy {
public:
    // Ends and resets, then takes the cart: its brain halts, is told to approach its route when
    // it starts, and drops both attitudes. 1 without a world or a live cart with a brain.
    [[nodiscard]] int Init(CMundo* nuevoMundo, int32_t idCarro);
    void End() { activo = false; }
    // A copy joins the column and takes its place (ahead first); refused (1) with two already.
    [[nodiscard]] int AnyadirGuardia(const TGuardiaConvoy& guardia);
    // Every record takes its place again from its position in the column; the caches reset.
    void Reasignar();
    // Once per tick: records of lost troops leave (the changed flag tells), a lost cart sets the
    // flag too, and the fight countdowns are kept.
    void Refrescar();
    void LimpiarColocados();
    // Every live guard's position and heading go into its record; placed flags cleared.
    void GuardarPosiciones();
    bool HayGuardiaSinColocar() const;

    // Just ahead of the column: before the front guard, or the cart without one.
    bool DarPuntoDelantero(TVector2D* punto) const;
    // Just behind the column: behind the rear guard, or the cart without one.
    bool DarPuntoTrasero(TVector2D* punto) const;
    // The gap and the whole length of the first guard ahead that gives one, kept once known; 0
    // without the cart or a guard ahead.
    float DarLongitudVanguardia();
    // The cart's radius, kept once known.
    float DarRadioCarro();
    // The first rear guard's id, else the cart's.
    int32_t DarIdRetaguardia() const;

    // Between block steps: cart id, the records each in a block, changed flag, front gap and the
    // three caches. A load takes the world from the context and fails (1) for counts beyond the
    // bytes left or more than two records.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActiva() const { return activo; }
    CMundo* DarMundo() const { return mundo; }
    int32_t DarIdCarro() const { return idCarro; }
    // The cart while it lives; else null.
    CTropa* DarCarro() const;
    int32_t DarNumGuardias() const { return static_cast<int32_t>(guardias.size()); }
    TGuardiaConvoy* DarGuardia(int32_t i) { return &guardias[static_cast<size_t>(i)]; }
    const TGuardiaConvoy* DarGuardia(int32_t i) const { return &guardias[static_cast<size_t>(i)]; }
    // The live troop of the record; null otherwise.
    CTropa* DarTropa(const TGuardiaConvoy& guardia) const;
    bool EstaCambiada() const { return cambiada; }
    float DarSeparacionFrontal() const { return separacionFrontal; }

private:
    void Reiniciar();
    void Asignar(TGuardiaConvoy* guardia, int32_t posicion);
    void OlvidarLongitudes();
    // The first live guard of the kind; null when none.
    const CTropa* PrimeraDeTipo(int32_t tipo) const;

    bool activo = false;
    int32_t idCarro = -1;
    CMundo* mundo = nullptr;
    std::vector<TGuardiaConvoy> guardias;
    bool cambiada = false;
    float separacionFrontal = -1.0f;
    float longitudVanguardia = -1.0f;
    // Kept and saved, never read.
    float longitudRetaguardia = -1.0f;
    float radioCarro = -1.0f;
};
