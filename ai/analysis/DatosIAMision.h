#pragma once
// What the computer players and the mission script know of the loaded mission beyond the world:
// the troop types and blocks, the mission file's emplacement groups, the AI records of the map's
// villages, the named troop groups, the combat parameter sets and the sector grid of the whole
// map. The world owns one from its reset for a mission load, initialises it at the end of the
// load, and saves it with the game; a loaded game has no emplacement groups.
#include <cstdint>

#include "ai/strategies/RegistroGrupos.h"
#include "base/Lista.h"

class CArchivo;
class CContextoSerializacion;
class CDatosIAMapa;
class CLectorDatos;
class CMundo;
class CRejillaSectores;
class CTiposTropa;
class CZona;
class IRenderContext;
struct CListaParamsCombate;

// Room of the emplacement texts with their terminator.
constexpr int kTamTextoEmplazamiento = 256;

struct TFuerzaAtaque {
    char tipo[kTamTextoEmplazamiento] = "UNKNOWN";  // a troop type name
    int32_t potencia = 0;
};

struct TEmplazamiento {
    TEmplazamiento() = default;
    ~TEmplazamiento();
    TEmplazamiento(const TEmplazamiento&) = delete;
    TEmplazamiento& operator=(const TEmplazamiento&) = delete;

    CZona* zona = nullptr;  // owned; none when the block gave no circular zone
    CLista<TFuerzaAtaque*> fuerzas;  // owned
};

struct TGrupoEmplazamientos {
    TGrupoEmplazamientos() = default;
    ~TGrupoEmplazamientos();
    TGrupoEmplazamientos(const TGrupoEmplazamientos&) = delete;
    TGrupoEmplazamientos& operator=(const TGrupoEmplazamientos&) = delete;

    CLista<TEmplazamiento*> emplazamientos;  // owned
    char nombre[kTamTextoEmplazamiento] = "NONAME";
};

struct CListaGruposEmplazamientos {
    CListaGruposEmplazamientos() = default;
    ~CListaGruposEmplazamientos();
    CListaGruposEmplazamientos(const CListaGruposEmplazamientos&) = delete;
    CListaGruposEmplazamientos& operator=(const CListaGruposEmplazamientos&) = delete;

    bool activa = false;
    CLista<TGrupoEmplazamientos*> grupos;  // owned, in the mission file's order
};

class CDatosIAMision {
public:
    CDatosIAMision() = default;
    ~CDatosIAMision() { End(); }
    CDatosIAMision(const CDatosIAMision&) = delete;
    CDatosIAMision& operator=(const CDatosIAMision&) = delete;

    // Builds every member for the world's mission: troop types and combat parameter sets from
    // their definition files (a missing file leaves its list empty), the emplacement list when
    // the mission file gave none, the villages' AI records from the AI data file (an empty name:
    // every village analysed), the named groups from the world's troops and the sector grid of
    // the whole map. Returns 0.
    int Init(CMundo* mundo, const char* ficheroDatosIA);
    // Frees every member there is; not initialised afterwards.
    void End();
    // Reads one *GRUPO_EMPLAZAMIENTOS block of the mission file and appends the group to the
    // emplacement list (made, active, on the first block). 0, or the failure of a block that
    // cannot be opened; the group is then dropped.
    [[nodiscard]] int LeerGrupoEmplazamientos(CLectorDatos* lector);
    // The named troop group of the mission (exact name); null for none.
    TGrupoTropas* BuscarGrupo(const char* nombre) const { return grupos.BuscarGrupo(nombre); }
    // Both directions: the village records and the sector grid, each behind a presence byte.
    // A load makes the troop types, combat parameter sets and named groups anew (the troops
    // file themselves again as they load) and has no emplacement groups. 0, or 1 when a step
    // or a definition file fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // The AI zone-map debug view has nothing of the mission's own to draw.
    void DibujarDepuracion(IRenderContext*) const {}

    bool EstaInicializado() const { return inicializado; }
    CRegistroGrupos& DarRegistroGrupos() { return grupos; }
    CTiposTropa* DarTiposTropa() const { return tiposTropa; }
    const CListaGruposEmplazamientos* DarEmplazamientos() const { return emplazamientos; }
    CDatosIAMapa* DarDatosMapa() const { return datosMapa; }
    CListaParamsCombate* DarParamsCombate() const { return paramsCombate; }
    CRejillaSectores* DarRejilla() const { return rejilla; }

private:
    [[nodiscard]] int CargarDefiniciones();
    void LiberarParams();

    bool inicializado = false;
    CTiposTropa* tiposTropa = nullptr;                      // owned
    CListaGruposEmplazamientos* emplazamientos = nullptr;  // owned
    CDatosIAMapa* datosMapa = nullptr;                     // owned; may be absent after a load
    // Always there, so troops can file themselves under their groups before the first Init.
    CRegistroGrupos grupos;
    CListaParamsCombate* paramsCombate = nullptr;  // owned
    CRejillaSectores* rejilla = nullptr;           // owned; may be absent after a load
};
