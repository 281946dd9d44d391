#pragma once
// What a troop's attack behaviour asks before it attacks with a weapon that also hurts friends:
// whether the allied soldiers in the danger zone stay below a limit and below the others there.
// The zone is a circle of the weapon's area radius around the target for an area weapon, and a
// band as wide as each troop's formation along the way to the target for a charge; any other
// weapon hurts only its target, so it is always acceptable.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CTropa;

constexpr int32_t kLimiteAliadosFuego = 8;

class CComprobacionFuegoAliado {
public:
    explicit CComprobacionFuegoAliado(CTropa* nuevaTropa) : tropa(nuevaTropa) {}

    // Checks the troop's weapon against the limit; the damage mode is unknown until the first
    // Actualizar. 0.
    int Init(CTropa* nuevaTropa, int32_t nuevoLimite);
    // Takes the damage mode and the zone's size from the weapon the troop fights with now.
    void Actualizar();
    // Whether an attack on the target troop is acceptable.
    bool Evaluar(const CTropa* objetivo) const;
    // Block step, limit, mode, value, block step; loading checks the context's troop. 0, 1
    // without an archive or a context, or the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActiva() const { return activa != 0; }
    void PonerActiva(bool nuevo) { activa = nuevo ? 1 : 0; }
    CTropa* DarTropa() const { return tropa; }
    void PonerTropa(CTropa* nueva) { tropa = nueva; }
    int32_t DarLimite() const { return limite; }
    int32_t DarModo() const { return modo; }
    float DarValor() const { return valor; }

private:
    // Soldiers of the troops the zone holds, split into allies of the checking troop and the
    // rest; the answer for those sums.
    struct TSumas {
        int32_t aliados = 0;
        int32_t otros = 0;
    };
    bool Aceptable(const TSumas& sumas) const {
        return sumas.aliados < limite && sumas.aliados < sumas.otros;
    }
    bool EvaluarArea(const CTropa* objetivo) const;
    bool EvaluarCamino(const CTropa* objetivo) const;
    void Sumar(const CTropa* tropaEnZona, TSumas* sumas) const;

    int32_t activa = 1;
    CTropa* tropa = nullptr;  // not owned
    int32_t limite = kLimiteAliadosFuego;
    int32_t modo = -1;
    float valor = 0.0f;
};
