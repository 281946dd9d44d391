#pragma once
// A flying soldier's movement: it never walks a route. Each tick it flies one of eight manoeuvres
// (turns, circles, straight flight, heading for its target, rising and sinking), chosen again at
// random when a countdown runs out, while it keeps 5 to 7 above the ground (or above the soldier
// it follows) and eases its speed to its climb or descent. It can land at its target, spiral out
// from its troop and turn in place.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/Movimiento.h"

class CArchivo;
class CContextoSerializacion;
class CUnidad;

// Manoeuvres.
enum TManiobraVuelo : int32_t {
    MANIOBRA_GIRO_DERECHA = 0,  // towards the heading minus 0.8
    MANIOBRA_GIRO_IZQUIERDA = 1,
    MANIOBRA_CIRCULO_DERECHA = 2,
    MANIOBRA_CIRCULO_IZQUIERDA = 3,
    MANIOBRA_RECTA = 4,
    MANIOBRA_OBJETIVO = 5,
    MANIOBRA_SUBIR = 6,
    MANIOBRA_BAJAR = 7,
};

// Flyer flag bits.
enum : uint32_t {
    FLAG_VOLADOR_HACIA_OBJETIVO = 0x1,  // heads for the target until within 4 of it
};

class CMovimientoVolador : public CMovimiento {
public:
    ~CMovimientoVolador() override { CMovimientoVolador::End(); }
    using CMovimiento::Init;
    // Belongs to the soldier from then on: idle, turn step 0.05, speed 0.2, heading for its
    // target. 0.
    int Init(CUnidad* nuevaUnidad);
    int DarTipo() const override { return TIPO_MOVIMIENTO_VOLADOR; }
    // The base record, then the landing byte, the spiral, the manoeuvre, its countdown and
    // heading, and the flags. 0, or 1 on a failed step or a missing archive or context.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    void ActualizarParado() override {}
    // One tick of flight.
    void ActualizarAvance() override;
    // Turning in place; the flyer does not move.
    void ActualizarGiro() override;
    // Spiralling out from its troop.
    void ActualizarEstado3() override;
    void ActualizarEstado4() override {}
    // Flies to the point (the wall is not used); draws the manoeuvre's countdown. True.
    bool MoverA(const TVector2D& punto, int32_t idMuralla) override;
    void Dispersar(int radio) override;
    void Girar(float orientacion) override;

    // The heading one turn step from the current towards the wanted one; *pasoNegativo tells a
    // full step the negative way (may be null).
    float GirarHacia(float actual, float deseada, bool* pasoNegativo) const;
    // The height to fly at over the point.
    float DarAlturaVuelo(const TVector2D& punto) const;
    // The speed eased towards the one the height change of this tick asks for.
    float AjustarVelocidad(float cambioAltura) const;
    // Near its master the turn grows so the flyer does not circle round it for ever.
    void ApretarGiro();
    // The next manoeuvre and its countdown.
    void ElegirManiobra();

    void PonerAterrizar(bool valor) { bAterrizar = valor ? 1 : 0; }
    bool EstaAterrizando() const { return bAterrizar != 0; }
    int32_t DarManiobra() const { return nManiobra; }
    void PonerManiobra(int32_t maniobra) { nManiobra = maniobra; }
    int32_t DarCuentaManiobra() const { return nCuentaManiobra; }
    void PonerCuentaManiobra(int32_t cuenta) { nCuentaManiobra = cuenta; }
    float DarRumboManiobra() const { return fRumboManiobra; }
    int32_t DarPasoEspiral() const { return nPasoEspiral; }
    uint32_t DarFlags() const { return nFlags; }
    void PonerFlags(uint32_t flags) { nFlags = flags; }
    CUnidad* DarUnidad() const { return pUnidad; }

private:
    void VolarManiobra();
    void VolarGiro();
    void VolarCirculo();
    void VolarRecto();
    void VolarHaciaObjetivo();
    void VolarAltura();
    // Forward along the heading by the speed, at the height.
    void Avanzar(float rumbo, float altura);
    // The soldier this one follows, when it still exists.
    const CUnidad* DarAmo() const;
    float DarAlturaSuelo(const TVector2D& punto) const;
    void PonerRumbo(float rumbo);

    CUnidad* pUnidad = nullptr;
    uint8_t bAterrizar = 0;
    float fRumboManiobra = 0.0f;
    int32_t nManiobra = MANIOBRA_OBJETIVO;
    int32_t nCuentaManiobra = 0;
    int32_t nPasoEspiral = 0;
    int32_t nRadioEspiral = 0;
    uint32_t nFlags = 0;
};
