#pragma once
// A start order of a troop of the mission file: the order its troop block gives, kept with the
// troop's id because it may name troops and structures read later, and given once when play
// starts. This is the base of the kinds; each kind holds its own data and gives its own order.
#include <cstdint>

class CMundo;
class CTropa;

class COrdenInicialTropa {
public:
    COrdenInicialTropa() = default;
    virtual ~COrdenInicialTropa() = default;
    COrdenInicialTropa(const COrdenInicialTropa&) = delete;
    COrdenInicialTropa& operator=(const COrdenInicialTropa&) = delete;

    // Ends a previous state; then initialised, for no troop yet.
    void Init();
    // Frees the kind's own data; nothing when not initialised.
    virtual void End() { inicializado = 0; }
    // Gives the order to the troop of idTropa when that id still names a troop of the world;
    // otherwise nothing happens.
    void Aplicar(CMundo* mundo);

    int32_t DarIdTropa() const { return idTropa; }
    void PonerIdTropa(int32_t id) { idTropa = id; }
    bool EstaInicializado() const { return inicializado != 0; }

protected:
    // The kind's order for its live troop.
    virtual void AplicarATropa(CTropa* tropa, CMundo* mundo) = 0;

private:
    int32_t idTropa = -1;
    uint8_t inicializado = 0;
};
