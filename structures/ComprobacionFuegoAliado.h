#pragma once
// The area check a shooting machine makes before it fires: how many friends its shot may catch
// (the limit), the damage kind of its weapon (the mode) and the radius around the aim point (the
// value). Until the projectiles' work lands it looks at nobody: every shot is safe.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CTropa;

constexpr int32_t kLimiteAliadosFuego = 8;

class CComprobacionFuegoAliado {
public:
    explicit CComprobacionFuegoAliado(CTropa* nuevaTropa) : tropa(nuevaTropa) {}

    // Takes the weapon of the shooting troop's current state.
    void Actualizar() {}
    // Whether a shot at the point spares the friends around it.
    bool Evaluar() const { return true; }
    // Block step, limit, mode, value, block step. 0, 1 without an archive, or the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActiva() const { return activa != 0; }
    void PonerActiva(bool valor) { activa = valor ? 1 : 0; }
    CTropa* DarTropa() const { return tropa; }
    void PonerTropa(CTropa* nueva) { tropa = nueva; }
    int32_t DarLimite() const { return limite; }
    int32_t DarModo() const { return modo; }
    float DarValor() const { return valor; }

private:
    int32_t activa = 1;
    CTropa* tropa = nullptr;
    int32_t limite = kLimiteAliadosFuego;
    int32_t modo = -1;
    float valor = 0.0f;
};
