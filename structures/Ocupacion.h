#pragma once
// The troops a carrier structure holds, as the structure base class reaches them: the must-leave
// bit, sending every occupant out, killing them, telling them of an attacker and freeing their
// places. No structure makes one until the carriers' own work lands; the base class keeps its
// pointer empty and skips every step that needs one.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;

// Flag word bit: the occupants must leave (the carrier burns or is badly hurt).
constexpr uint32_t kOcupacionDebeSalir = 0x1;

class COcupacion {
public:
    virtual ~COcupacion() = default;
    virtual uint32_t DarFlags() const = 0;
    virtual void PonerFlags(uint32_t flags) = 0;
    // Troops carried now.
    virtual int32_t DarNumero() const = 0;
    virtual void SacarTodas(int32_t modo) = 0;
    virtual void MatarOcupantes() = 0;
    virtual void AvisarAtacante(int32_t idTropa) = 0;
    // Frees the soldiers' places on the carrier so that they are placed again; false when none
    // stands on one.
    virtual bool LiberarPosiciones() = 0;
    virtual int32_t DarTipo() const = 0;
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) = 0;
};

// A new occupancy of the saved type; none until the carriers' own work lands.
inline COcupacion* CrearOcupacion(int32_t /*tipo*/) { return nullptr; }
