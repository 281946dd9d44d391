#pragma once
// The lowest planning layer of a computer player: a tactic drives a set of troops one AI step
// at a time for its owner (an objective, a strategy or a mission script). This base fixes the
// life cycle, the troop interface, the run state, the script parameters and the base record
// every tactic class shares; the classes are re-created by their type when a game loads.
#include <cstddef>
#include <cstdint>

#include "ai/objectives/EstadosBase.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CMundo;
class CValorScript;
class IRenderContext;

// Whether a tactic that judges its own chances still has them. The same word carries bit 0 for
// a tactic that aborted because its group emptied.
enum TViabilidadTactica : int32_t {
    E_VIABLE = 0,
    E_NO_VIABLE = 1,
};

// The states' identifiers as texts for debug output; "Unknown" for any other value.
const char* NombreEstadoBase(int32_t estado);
const char* NombreSubEstadoBase(int32_t subEstado);
const char* NombreViabilidad(int32_t viabilidad);

// Type ids of the tactic classes, as saved games carry them.
enum TTipoTactica : int32_t {
    TACTICA_CONQUISTA_PUEBLO = 1,
    TACTICA_GESTION_PUEBLO = 2,
    TACTICA_VIGIA_PUEBLO = 3,
    TACTICA_EXPLORACION = 4,
    TACTICA_MOSTRAR_RUTA = 5,
    TACTICA_MOSTRAR_RUTA_CARROS = 6,
    TACTICA_EMBOSCADA_Y_PATRULLA = 7,
    TACTICA_PATRULLAR_GRUPO = 8,
    TACTICA_ESCOLTAR = 9,
    TACTICA_HUIR = 10,
    TACTICA_ATACAR_POR_PUENTE = 11,
    TACTICA_ATACAR_PUNTO = 12,
    TACTICA_ATACAR_TROPAS = 13,
    TACTICA_CAZA_Y_CAPTURA = 14,
    TACTICA_LANZAR_ATAQUE_PUNTO = 15,
    TACTICA_LANZAR_ATAQUE_MAPA_INFLUENCIA = 16,
    TACTICA_RECLUTAR_TROPAS = 17,
    TACTICA_DEFENDER_POSICION = 18,
    TACTICA_MANTENER_POSICION = 19,
    TACTICA_DEFENSA_FORTALEZA = 20,
    TACTICA_ATAQUE_FRONTAL_FORT = 21,
    TACTICA_MOVER_EXPLORACION = 22,
    TACTICA_OCULTARSE = 23,
    TACTICA_ATAQUE_DIRECTO_TRAMPOSO = 24,
    TACTICA_ESCABULLIRSE = 25,
    TACTICA_EXPLORACION_SEGUIR = 26,
    TACTICA_EMBOSCAR = 27,
    TACTICA_PROTEGERSE = 28,
    TACTICA_EXPLORACION_SELECTIVA = 29,
    TACTICA_EXPLORACION_ACOMODADA = 30,
    TACTICA_BERSERK = 31,
    TACTICA_HUIDA_LISTA = 32,
    TACTICA_ATACAR_PUNTO_POR_RUTA = 33,
};
constexpr int32_t kNumTiposTactica = 33;
// The role value of a troop a script gives a tactic without one.
constexpr int32_t kSinRolTactica = -1;

class CTactica {
public:
    CTactica() = default;
    CTactica(const CTactica&) = delete;
    CTactica& operator=(const CTactica&) = delete;

    // The table below keeps this order: owners and saved games rely on it.
    virtual ~CTactica();
    // Clears the active flag; classes release their troops and groups first.
    virtual void End();
    // Once, after the troops were given. True.
    virtual bool Start();
    // One AI step of the state machine.
    virtual void Update();
    // One static text per class: owners tell classes apart by the pointer.
    virtual const char* GetName() const = 0;
    virtual int32_t GetTipo() const = 0;
    // Two queries nothing asks yet; every class answers true.
    virtual bool ConsultaA(int32_t a, int32_t b) const;
    virtual bool ConsultaB(int32_t a, int32_t b) const;
    // Fills the list with the handles of the tactic's troops; the base leaves it empty.
    virtual void GetTropas(CLista<int32_t>* tropas) const;
    virtual bool ContieneTropa(int32_t idTropa) const;
    virtual bool TieneTropas() const;
    // Gives the tactic a troop; the data's meaning is the class's (a script's role value, for
    // instance) and it may be null.
    virtual void AddTropa(int32_t idTropa, void* datos);
    // True when the tactic held the troop.
    virtual bool QuitarTropa(int32_t idTropa);
    virtual bool EstaCombatiendo() const;
    virtual TVector2D GetPosicion() const;
    // The base record: tag, state, sub-state, viability. Loading binds the brain of the
    // context and its world first and leaves the tactic active. 0; 1 without archive or
    // context; else the archive's first error.
    [[nodiscard]] virtual int Serialize(CArchivo* archivo, CContextoSerializacion* contexto);
    // A named yes/no a script asks; false here.
    virtual bool GetFlag(const char* nombre) const;
    // A script parameter: the keyword, then its values. 0 when applied or not the class's
    // own; 1 with a Spanish message in the caller's text.
    virtual int SetParam(const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje);
    virtual void DebugDraw(IRenderContext* contexto);

    // Ends what ran before, then: active, running, waiting for troops, viable, tag -1. 0.
    int Init(CCerebroIA* nuevoCerebro);
    // Back to running after an abort: state and sub-state run, viable. 0.
    int Reanudar();
    void Abortar() { estado = E_BASE_ABORTADO; }
    void Finalizar() { estado = E_BASE_FINALIZADO; }
    bool HaTerminado() const { return estado == E_BASE_FINALIZADO || estado == E_BASE_ABORTADO; }
    // AddTropa for each handle of the list in order, with the same data; nothing for null.
    void AnyadirTropas(CLista<int32_t>* tropas, void* datos);
    // The civilization of the brain; null without a brain.
    CCivilizacion* DarCivilizacion() const;

    bool EstaActiva() const { return activa; }
    int32_t DarEtiqueta() const { return etiqueta; }
    int32_t DarEstado() const { return estado; }
    int32_t DarSubEstado() const { return subEstado; }
    int32_t DarViabilidad() const { return viabilidad; }
    CMundo* DarMundo() const { return mundo; }
    CCerebroIA* DarCerebro() const { return cerebro; }

protected:
    bool activa = false;
    int32_t etiqueta = -1;
    int32_t estado = E_BASE_RUN;
    int32_t subEstado = E_SUB_BASE_ESPERANDO_TROPAS;
    int32_t viabilidad = E_VIABLE;
    CMundo* mundo = nullptr;
    CCerebroIA* cerebro = nullptr;
};

// An empty, inactive tactic of the class of that type id for loading, or null for an id no
// class answers.
CTactica* CrearTacticaPorTipo(int32_t tipo);
