#pragma once
// A computer player's hunt: its troops split into squads that explore the map cell by cell on
// one exploration grid, each claiming its own route so that they spread out; once an enemy
// shows itself, or a squad gets into a fight, every free squad heads for where the enemy is
// strongest, and when that calms down the squads go back to exploring.
#include <cstdint>
#include <vector>

#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/Tactica.h"

class CBatallon;

// Ticks a squad that finished its move waits before planning its next exploration step.
constexpr int32_t kEsperaEscuadraCaza = 15;
// Ticks before the gathering point is chosen again: after one was found / after none was.
constexpr int32_t kCuentaReunionCaza = 150;
constexpr int32_t kReintentoReunionCaza = 15;
// A troop given without a key joins the nearest squad only within this distance (squared).
constexpr float kDistancia2EscuadraCaza = 1000000.0f;

// The group's live troops as explorers of the grid, and the heading of the last one (kept when
// there is none).
void DarExploradoresBatallon(const CBatallon& batallon, CListaExploradores* exploradores,
                             float* rumbo);

class CTacticaCazaYCaptura : public CTactica {
public:
    enum TModo : int32_t { MODO_INACTIVO = 0, MODO_EXPLORANDO = 1, MODO_REUNIENDO = 2 };

    // One squad: its key (also its explorer's id in the grid), its owned group and the ticks
    // before it plans again.
    struct TEscuadra {
        int32_t clave = 0;
        CBatallon* batallon = nullptr;
        int32_t espera = 0;
    };

    CTacticaCazaYCaptura() = default;
    ~CTacticaCazaYCaptura() override;

    // When active: every squad's group ended and freed, the grid ended, then the base.
    void End() override;
    // Every squad plans its first exploration step; exploring. True.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_CAZA_Y_CAPTURA; }
    // The data, when given, points at the squad's key (a script's role value); without it the
    // troop joins the nearest squad within reach, else squad 0.
    void AddTropa(int32_t idTropa, void* datos) override;
    // From the first squad holding it; an emptied squad stays until the next update.
    bool QuitarTropa(int32_t idTropa) override;
    // The key of the first squad holding the troop; false when none does.
    bool DarClaveTropa(int32_t idTropa, int32_t* clave) const;
    // The record below after the base one. 1 without archive or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Only "MoverFisico" (any letter case) with a bool: squads made afterwards run, also into
    // attacks. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    // The base initialisation, no squads, the grid on the side's exploring attitude; idle. The
    // base's error, else 0 (a grid that cannot be built leaves the squads planning on nothing).
    int Init(CCerebroIA* nuevoCerebro);

    const std::vector<TEscuadra>& DarEscuadras() const { return escuadras; }
    const CRejillaExploracion& DarRejilla() const { return rejilla; }
    CRejillaExploracion& DarRejilla() { return rejilla; }
    int32_t DarModo() const { return modo; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    bool DarCorrer() const { return correr; }

private:
    void LiberarEscuadras();
    void QuitarEscuadrasVacias();
    TEscuadra* BuscarEscuadra(int32_t clave);
    // The first squad whose group holds the troop, or null.
    const TEscuadra* EscuadraDeTropa(int32_t idTropa) const;
    // The key of the squad nearest to the troop within reach; 0 when none is.
    int32_t ClaveMasCercana(int32_t idTropa) const;
    TEscuadra* CrearEscuadra(int32_t clave);
    void Planificar(TEscuadra* escuadra);
    void SeguirEscuadra(const TEscuadra& escuadra);
    void PasoExplorar();
    void PasoEscuadraExplorando(TEscuadra* escuadra);
    void PasoReunir();
    void EntrarEnReunion();
    bool ElegirPuntoReunion(TVector2D* punto);
    bool HayAccionEnMarcha() const;
    bool HayEnemigoVisible() const;
    void MoverAReunion(CBatallon* batallon, const TVector2D& punto);
    [[nodiscard]] int SerializarEscuadras(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarEscuadra(TEscuadra* escuadra, CArchivo* archivo,
                                         CContextoSerializacion* contexto);

    // In creation order; each group owned.
    std::vector<TEscuadra> escuadras;
    CRejillaExploracion rejilla;
    int32_t modo = MODO_INACTIVO;
    int32_t cuentaAtras = 1;
    bool correr = false;
};

extern const char kNombreTacticaCazaYCaptura[];
