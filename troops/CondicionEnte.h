#pragma once
// A start order of a troop of the mission file: the order its troop block gives, kept with the
// troop's id because it may name troops and structures read later, and given once when play
// starts. The base keeps the troop's id; each kind below holds its own data, reads it from the
// troop block after its keyword and gives its own order.
//
// The mission reader makes the kind of the keyword with CrearOrdenInicialTropa, has it read its
// values (Leer), sets the troop's id once the troop exists and hands the order to the world, which
// applies its orders in the order they were read and frees them when it unloads. Start orders are
// not saved: a saved game holds the orders they gave.
#include <cstdint>

#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CLectorDatos;
class CMapaLogico;
class CMundo;
class CTropa;

// Room of a target's name with its terminator: the longest word a troop block holds.
constexpr int kTamNombreOrdenInicial = 256;
// A route's attitude when its block names none: offensive (OPCION_OFENSIVA).
constexpr uint32_t kModoRutaPorDefecto = 0x4;

class CCondicionEnte {
public:
    CCondicionEnte() = default;
    virtual ~CCondicionEnte() = default;
    CCondicionEnte(const CCondicionEnte&) = delete;
    CCondicionEnte& operator=(const CCondicionEnte&) = delete;

    // Ends a previous state through the kind's End; then initialised, for no troop yet, with the
    // kind's empty data. 0.
    [[nodiscard]] virtual int Init();
    // Frees the kind's own data; the order is no longer initialised.
    virtual void End() { bIniciado = 0; }
    // Reads the kind's values from the troop block, the reader standing after the keyword; the
    // map (may be null) names the wall sections under points. 0, or 1 when a point block does
    // not open or memory runs out.
    [[nodiscard]] virtual int Leer(CLectorDatos*, const CMapaLogico*) { return 0; }
    // Gives the order to the troop of nIdTropa when that id still names a troop of the world;
    // otherwise nothing happens.
    void Aplicar(CMundo* mundo);

    int32_t DarIdTropa() const { return nIdTropa; }
    void PonerIdTropa(int32_t id) { nIdTropa = id; }
    bool EstaInicializado() const { return bIniciado != 0; }

protected:
    // The kind's order for its live troop.
    virtual void AplicarATropa(CTropa* tropa, CMundo* mundo) = 0;

private:
    int32_t nIdTropa = -1;
    uint8_t bIniciado = 0;
};

// A point of a patrol or a route: x and z, and the wall section it stands on (-1 none).
struct TPuntoOrdenInicial {
    float x = 0.0f;
    float z = 0.0f;
    int32_t idMuralla = -1;
};

// The kinds that go through points: a block of "*POSICION x y z onWall" records, y dropped; a
// true onWall takes the id of the gate section under the point, else of any section there.
class COrdenInicialPuntos : public CCondicionEnte {
public:
    ~COrdenInicialPuntos() override;
    void End() override;
    [[nodiscard]] int Leer(CLectorDatos* lector, const CMapaLogico* mapa) override;
    // One more point. 1 when out of memory.
    [[nodiscard]] int AnyadirPunto(const TPuntoOrdenInicial& punto);
    const CVectorDinamico<TPuntoOrdenInicial>& DarPuntos() const { return puntos; }

protected:
    // The first point's order; every further point is added as a route point.
    virtual void AplicarPrimerPunto(CTropa* tropa, const TPuntoOrdenInicial& punto) = 0;
    // An attitude keyword of the block, as its move option bit; only a route keeps it.
    virtual void PonerModo(uint32_t) {}

private:
    void AplicarATropa(CTropa* tropa, CMundo* mundo) override;

    CVectorDinamico<TPuntoOrdenInicial> puntos;
};

// *ORDEN_PATRULLAR: patrols through its points, walking.
class COrdenInicialPatrullar : public COrdenInicialPuntos {
protected:
    void AplicarPrimerPunto(CTropa* tropa, const TPuntoOrdenInicial& punto) override;
};

// *ORDEN_RUTA: moves through its points with its attitude, offensive unless *ACTITUD_DEFENSIVA.
class COrdenInicialRuta : public COrdenInicialPuntos {
public:
    [[nodiscard]] int Init() override;
    // The move's option bits: OPCION_OFENSIVA (4) or OPCION_DEFENSIVA (8).
    uint32_t DarModo() const { return modo; }

protected:
    void AplicarPrimerPunto(CTropa* tropa, const TPuntoOrdenInicial& punto) override;
    void PonerModo(uint32_t nuevo) override { modo = nuevo; }

private:
    uint32_t modo = kModoRutaPorDefecto;
};

// The kinds aimed at a troop named by the word after the keyword.
class COrdenInicialNombre : public CCondicionEnte {
public:
    ~COrdenInicialNombre() override;
    void End() override;
    [[nodiscard]] int Leer(CLectorDatos* lector, const CMapaLogico* mapa) override;
    // A copy of the name (cut to 255 characters) replaces the one held. 1 when out of memory.
    [[nodiscard]] int PonerNombre(const char* nuevo);
    // Null until a name is set.
    const char* DarNombre() const { return nombre; }

protected:
    // The named troop's order.
    virtual void AplicarAObjetivo(CTropa* tropa, CTropa* objetivo) = 0;

private:
    void AplicarATropa(CTropa* tropa, CMundo* mundo) override;

    char* nombre = nullptr;
};

// *ORDEN_PROTEGER_TROPA: protects the named troop.
class COrdenInicialProtegerTropa : public COrdenInicialNombre {
protected:
    void AplicarAObjetivo(CTropa* tropa, CTropa* objetivo) override;
};

// *ORDEN_ATACAR: runs to attack the named troop; a structure of that name is not attacked.
class COrdenInicialAtacar : public COrdenInicialNombre {
protected:
    void AplicarAObjetivo(CTropa* tropa, CTropa* objetivo) override;
};

// *ORDEN_PROTEGER_ZONA x y z: protects the point (its height unused).
class COrdenInicialProtegerZona : public CCondicionEnte {
public:
    void End() override;
    [[nodiscard]] int Leer(CLectorDatos* lector, const CMapaLogico* mapa) override;
    void PonerPunto(const TVector3& nuevo) { punto = nuevo; }
    const TVector3& DarPunto() const { return punto; }

protected:
    void AplicarATropa(CTropa* tropa, CMundo* mundo) override;

private:
    TVector3 punto;
};

// *ORDEN_ACTITUD_AGRESIVA: the troop's brain takes the offensive attitude.
class COrdenInicialActitudAgresiva : public CCondicionEnte {
protected:
    void AplicarATropa(CTropa* tropa, CMundo* mundo) override;
};

// *ORDEN_METER_ESTRUCTURA name: goes into the named structure when it may.
class COrdenInicialMeterEstructura : public CCondicionEnte {
public:
    void End() override;
    [[nodiscard]] int Leer(CLectorDatos* lector, const CMapaLogico* mapa) override;
    // The name is copied, cut to 255 characters.
    void PonerNombreEstructura(const char* nuevo);
    const char* DarNombreEstructura() const { return nombreEstructura; }

protected:
    void AplicarATropa(CTropa* tropa, CMundo* mundo) override;

private:
    char nombreEstructura[kTamNombreOrdenInicial] = {};
};

// An initialised start order of the mission keyword ("*ORDEN_PATRULLAR", "*ORDEN_RUTA", ... in any
// letter case), ready to read its values; null for another word or when out of memory.
CCondicionEnte* CrearOrdenInicialTropa(const char* palabra);
