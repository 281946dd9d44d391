#pragma once
// The engagement controller of an AI troop group. Every 16 AI ticks it gathers the enemies that
// threaten the group or that it was told to attack into a table of 80 enemy slots, decides
// whether the group fights, and while it does hands the members and the slots to its combat
// mode, which gives the troops their orders. The engaged state is left only after five
// evaluations in a row bring no fight, so a group does not flicker in and out of combat. After
// a fight its medics heal and its light troops repair the damaged members.
//
// Lock-step state: nothing here draws a random number; every walk follows member order, slot
// order and the toolkit's own sector order.
#include <cstdint>
#include <vector>

#include "ai/groups/HuecoEnemigo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CBatallon;
class CCivilizacion;
class CContextoSerializacion;
class CModoCombateGrupo;
class CMundo;
class CParejaBandosGrupo;
class IRenderContext;
struct TMiembroBatallon;

// The size of the enemy slot table; enemies past the 80th of one evaluation are not listed.
constexpr int32_t kHuecosEnemigo = 80;
// AI ticks between two evaluations of the situation.
constexpr int32_t kTicksEvaluacion = 16;
// Evaluations without a fight that an engaged group waits before it lets go.
constexpr int32_t kCuentaAtrasDesenganche = 4;

// The engagement state.
enum : int32_t {
    ESTADO_GRUPO_ENZARZADO = 0,
    ESTADO_GRUPO_LIBRE = 1,
};
// Mode flags handed to the combat mode.
enum : uint32_t {
    MODO_GRUPO_SIN_PERSECUCION = 0x1,  // nobody chases: only what is already in reach
};
// Debug-view bits of the game mode that show the groups.
enum : uint32_t {
    DEPURACION_IA = 0x8,
    DEPURACION_GRUPOS_IA = 0x10000000,
};

// One troop of a combat pass.
struct TMiembroEntrada {
    int32_t idTropa = -1;
    TMiembroBatallon* miembro = nullptr;
};

// A combat mode with the members it is to run a pass over.
struct TEntradaMovimiento {
    // A combat pass is to run (or is running) over the members.
    bool pendiente = false;
    CModoCombateGrupo* modo = nullptr;  // owned
    CLista<TMiembroEntrada> miembros;
};

// An arrow lying flat on the ground at the map point, pointing along the heading (degrees),
// with its tip the radius short of the point, and a circle of that radius around it: how the
// tactics' debug views show where a group or a troop is sent.
void DibujarFlechaDebug(IRenderContext* contexto, const TVector2D& punto, float rumboGrados,
                        float radio);

class CMovimientoGrupo {
public:
    CMovimientoGrupo();
    ~CMovimientoGrupo();
    CMovimientoGrupo(const CMovimientoGrupo&) = delete;
    CMovimientoGrupo& operator=(const CMovimientoGrupo&) = delete;

    // Starts over for the group (its civilization and brain), with the combat mode its
    // parameters choose, and evaluates at once unless sinEvaluacion. 0; 1 when the slots or the
    // mode cannot be made, and the controller stays inactive.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CBatallon* nuevoGrupo, bool sinEvaluacion);
    // Frees the slots and the mode when active.
    void End();
    // Every field back to its initial value, nothing freed.
    void Reiniciar();
    // One AI tick: runs a pending combat pass; every 16 ticks, when none runs, evaluates the
    // situation and sends medics and light troops to the damaged members. True while a combat
    // pass still runs; nothing while inactive.
    bool Actualizar();
    bool EstaCombatiendo() const { return estado != ESTADO_GRUPO_LIBRE; }
    // Ends the engagement of every member troop: orders and target dropped, group mark cleared,
    // planted and testudo formations back to standard, instructions cleared.
    void Desenganchar();
    // A troop left the group: out of every pass, and its mode is told.
    void QuitarTropa(int32_t idTropa);
    // Replaces the mode by the other kind when it differs. 0, or 1 when the new one fails.
    [[nodiscard]] int CambiarModoCombate(bool listo);
    // Null past the table.
    THuecoEnemigo* DarHueco(int32_t indice);
    void DibujarDebug(IRenderContext* contexto);
    // On loading the world and civilization come from the context's brain and the group from
    // the context. 0, or 1 for a damaged record (the partly loaded controller is left for its
    // group to end).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    int32_t DarTick() const { return tick; }
    int32_t DarTickEvaluacion() const { return tickEvaluacion; }
    int32_t DarEstado() const { return estado; }
    uint32_t DarFlagsModo() const { return flagsModo; }
    int32_t DarNumEnemigos() const { return numEnemigos; }
    int32_t DarPotenciaEnemiga() const { return potenciaEnemiga; }
    int32_t DarPotenciaPropia() const { return potenciaPropia; }
    int32_t DarHuecosUsados() const { return huecosUsados; }
    const THuecoEnemigo* DarHuecos() const { return huecos; }
    int32_t DarNumAmenazas() const { return numAmenazas; }
    int32_t DarTropasAtacadas() const { return tropasAtacadas; }
    bool CuentaAtrasEnMarcha() const { return cuentaAtrasEnMarcha; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    bool AcabaDeDesenganchar() const { return acabaDeDesenganchar; }
    const CLista<int32_t>& DarTropasACurar() const { return tropasACurar; }
    const CLista<int32_t>& DarTropasAReparar() const { return tropasAReparar; }
    // The single entry's mode, null before Init.
    CModoCombateGrupo* DarModo() const;

private:
    // Frees the slots and the entries with their modes, active or not.
    void Liberar();
    void LiberarEntradas();
    bool EjecutarEntradas();
    // The enemy list of an evaluation: ids without duplicates, in the order found.
    using TListaEnemigos = std::vector<int32_t>;

    void EvaluarSituacion();
    // Fills the slots; whether the group is to fight, and whether it or what it protects is
    // under attack.
    bool BuscarAmenazas(bool* atacado);
    // The group's own pair when it has the bit (any bit for 0), else the brain's.
    CParejaBandosGrupo* DarParejaGrupo(uint32_t bit) const;
    void ListarEnemigosMiembro(const TMiembroBatallon* miembro, TListaEnemigos* lista,
                               std::vector<int32_t>* protegidos);
    void ListarEnemigosGrupo(TListaEnemigos* lista, std::vector<int32_t>* protegidos);
    // The enemies of the pair's attack zones joined, counted as threats; restricted troops out.
    void FiltrarEnemigos(TListaEnemigos* lista);
    bool HayAtaque(const std::vector<int32_t>& protegidos) const;
    bool DecidirCombate(bool atacado, const TListaEnemigos& lista) const;
    bool EnemigosEnCamino(const TListaEnemigos& lista) const;
    // Enemies past the 80th, and troops out of play, are not listed.
    void LlenarHuecos(const TListaEnemigos& lista);
    void SumarPotencias();
    void CambiarCompromiso(bool enzarzado);
    void ListarHeridos();
    void AsignarCuraciones();
    void AsignarReparaciones();
    [[nodiscard]] int SerializarHuecos(CArchivo* archivo);
    [[nodiscard]] int SerializarEntradas(CArchivo* archivo, CContextoSerializacion* contexto);

    bool activo = false;
    int32_t tick = 0;
    int32_t tickEvaluacion = 0;
    CMundo* mundo = nullptr;
    CCivilizacion* civilizacion = nullptr;
    CBatallon* grupo = nullptr;
    int32_t estado = ESTADO_GRUPO_LIBRE;
    uint32_t flagsModo = 0;
    int32_t numEnemigos = 0;
    int32_t potenciaEnemiga = 0;
    int32_t potenciaPropia = -1;
    bool enemigoConPotencia = false;
    THuecoEnemigo* huecos = nullptr;  // kHuecosEnemigo, owned
    int32_t huecosUsados = 0;
    int32_t numAmenazas = -1;
    CLista<TEntradaMovimiento*> entradas;  // owned
    int32_t combatientesOcultos = 0;
    int32_t tropasComprometidas = 0;
    int32_t tropasAtacadas = 0;
    bool cierrePedido = false;
    bool cuentaAtrasEnMarcha = false;
    int32_t cuentaAtras = kCuentaAtrasDesenganche;
    CLista<int32_t> tropasACurar;
    CLista<int32_t> tropasAReparar;
    bool atacadoRetenido = false;
    bool acabaDeDesenganchar = false;
};
