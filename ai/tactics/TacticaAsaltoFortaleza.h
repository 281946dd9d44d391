#pragma once
// What every assault on one walled fortress shares: the troops sorted into assault roles by the
// side's FORT_ groups of unit types, the tactic as the listener of its troops (so the troops that
// split off them or that they produce come back to it), the builders' records and the wall points
// where a siege tower or ladders can be set. The concrete assault plans how the roles are used.
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"
#include "base/Vector2D.h"
#include "troops/ReceptorAccionTropa.h"
#include "troops/ReceptorTropa.h"

class CEstructura;
class CFortaleza;
class CMapaLogico;
class CMuralla;
class CTropa;
struct TDefUnidad;

// The assault roles, in the order the troops are sorted and the lists are saved.
enum TRolAsalto : int32_t {
    ROL_ARIETES = 0,
    ROL_TORRES = 1,
    ROL_ESCALAS = 2,
    ROL_MAQUINAS = 3,
    ROL_DISTANCIA = 4,
    ROL_PIQUEROS = 5,
    ROL_MELEE = 6,
    ROL_CABALLERIA = 7,
    ROL_OTRAS = 8,
};
constexpr int32_t kNumRolesAsalto = 9;

// What a troop given with data may build: two unit types (either may be null).
struct TTiposConstruccion {
    TDefUnidad* primero = nullptr;
    TDefUnidad* segundo = nullptr;
};

// A builder troop's record: the two types it may put up, and the one it is building now.
struct TDatosTropaAsalto {
    int32_t idTropa = -1;
    TDefUnidad* primero = nullptr;
    TDefUnidad* segundo = nullptr;
    TDefUnidad* actual = nullptr;
};

// How far in front of the wall the ladders stand.
constexpr float kDistanciaEscalas = 3.2f;

class CTacticaAsaltoFortaleza : public CTactica,
                                public CReceptorTropa,
                                public CReceptorAccionTropa {
public:
    CTacticaAsaltoFortaleza() = default;
    ~CTacticaAsaltoFortaleza() override;

    // When active: the role troops report to the brain's troop manager again and to no action
    // listener; the role lists, points and records are emptied (the pending troops stay).
    void End() override;
    // Drops dead troops from the role lists; aborts when none is left alive.
    void Update() override;
    // Sorts a live troop into its role (data: a TTiposConstruccion, or null) and becomes its
    // listener; a stopped assault runs again.
    void AddTropa(int32_t idTropa, void* datos) override;
    // Out of its role list, back to the brain's troop manager. Whether it was listed.
    bool QuitarTropa(int32_t idTropa) override;
    // 1 without archive or context, for a fortress the map lacks, a count the archive cannot
    // hold or an unknown unit type; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The split-off troops wait as pending; the brain's troop manager hears of them too.
    void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) override;
    // The role's hook runs for a live ram, tower, ladder or machine troop; the new troop waits
    // as pending and the brain's troop manager hears of it.
    void TropaDerivada(int32_t idTropa, int32_t idNueva) override;
    // Nothing here: the concrete assault answers the wall reports.
    void TorreAcoplada(int32_t idTropa, int32_t idMuralla) override;
    void EscalaColocada(int32_t idTropa, int32_t idMuralla) override;

    // The base initialisation; the fortress must exist and, when owned, be an enemy's. 0, or 1
    // (the lists left as they were).
    int Init(CCerebroIA* nuevoCerebro, int32_t indiceFortaleza);
    // The wall points where towers and ladders can be set, when the fortress and both unit
    // types "TORRE_ASALTO_ROMANA" and "ESCALA_ROMANA" exist; otherwise the lists stay.
    void CalcularPuntosAsalto();
    // Every live, free ram that may attack the standing structure is sent at it, running.
    void OrdenarArietesAtacar(CEstructura* estructura);
    // No structure, or none left standing as the side knows it.
    bool EstructuraDestruida(const CEstructura* estructura) const;
    bool EsTropaPendiente(int32_t idTropa) const;
    // Both listeners of every live troop of the list.
    void PonerReceptores(const CLista<int32_t>& lista, CReceptorTropa* receptor,
                         CReceptorAccionTropa* receptorAccion);

    CFortaleza* DarFortaleza() const;
    int32_t DarIndiceFortaleza() const { return indiceFortaleza; }
    const CLista<int32_t>& DarRol(TRolAsalto rol) const { return roles[rol]; }
    const CLista<TVector2D>& DarPuntosTorres() const { return puntosTorres; }
    const CLista<TVector2D>& DarPuntosEscalas() const { return puntosEscalas; }
    const CLista<int32_t>& DarPendientes() const { return pendientes; }
    const CLista<TDatosTropaAsalto>& DarDatosTropas() const { return datosTropas; }
    bool HayTropasVivas() const { return tropasVivas; }

protected:
    // A troop of that role produced the new troop; nothing here.
    virtual void TropaDeArieteDerivada(CTropa* tropa);
    virtual void TropaDeTorreDerivada(CTropa* tropa);
    virtual void TropaDeEscalasDerivada(CTropa* tropa);
    virtual void TropaDeMaquinasDerivada(CTropa* tropa);

    CTropa* TropaViva(int32_t idTropa) const;
    // The role whose group holds the troop's unit type; ROL_OTRAS for none.
    TRolAsalto RolDeTropa(const CTropa* tropa) const;
    // Empties the role lists, both point lists and the records.
    void VaciarListas();
    // A count, then x and z per point; reading checks the count against the bytes left.
    [[nodiscard]] static int SerializarPuntos(CArchivo* archivo, CLista<TVector2D>* puntos);

    CMapaLogico* mapa = nullptr;
    int32_t indiceFortaleza = -1;
    CLista<TDatosTropaAsalto> datosTropas;
    CLista<int32_t> roles[kNumRolesAsalto];
    CLista<TVector2D> puntosTorres;
    CLista<TVector2D> puntosEscalas;
    CLista<int32_t> pendientes;
    bool tropasVivas = false;

private:
    // The brain's troop manager, as the listener a troop goes back to; null without one.
    CReceptorTropa* DarReceptorCerebro() const;
    void DevolverTropa(CTropa* tropa) const;
    // The wall points of one section: every point of its first joint's box where assault is
    // allowed, kept for towers (ladders) when the standing point that far in front is passable.
    void PuntosDeMuralla(const CMuralla& muralla, const TDefUnidad& torre,
                         const TDefUnidad& escala);
    [[nodiscard]] int SerializarDatosTropas(CArchivo* archivo, CContextoSerializacion* contexto);
};
