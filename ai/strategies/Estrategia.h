#pragma once
// A computer player's strategy: the top layer of the AI of one civilization. It owns its brain,
// its attitude, its objectives and the troop needs other sides place with it; each world tick
// its civilization calls Update before its own troops move. Subclasses differ in how objectives
// come to exist (a rule set, the mission script, a fixed mission plan).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CGestorTropasIA;
class CMemoriaIA;
class CMundo;
class CNecesidadTropas;
class CObjetivo;
class CPeticion;
class CReservaTropas;
class CTactica;
class CTropa;
class CValorScript;
class IRenderContext;
struct TActitudIA;

// Strategy type codes.
enum TTipoEstrategia : int32_t {
    ESTRATEGIA_DEFENSIVA = -1,
    ESTRATEGIA_ESCARAMUZA = 0,
    ESTRATEGIA_DULMAR = 1,
    ESTRATEGIA_BROVIN = 2,
    ESTRATEGIA_PRUEBA = 3,
    ESTRATEGIA_FENDRI = 4,
    ESTRATEGIA_PLAYER = 5,
    ESTRATEGIA_SCRIPT = 6,
};

// A map point remembered with the world tick it was announced at.
struct TPuntoAviso {
    float x;
    float z;
    int32_t tick;
};

// Ticks a help point is remembered for, and a refusal point.
constexpr int32_t kTicksPuntoAyuda = 226;
constexpr int32_t kTicksPuntoNegativa = 136;

// The class names; a subclass is told apart by the pointer GetName returns.
extern const char kNombreEstrategiaEscaramuza[];
extern const char kNombreEstrategiaDulmar[];
extern const char kNombreEstrategiaBrovin[];
extern const char kNombreEstrategiaPrueba[];
extern const char kNombreEstrategiaFendri[];
extern const char kNombreEstrategiaPlayer[];
extern const char kNombreEstrategiaScript[];
extern const char kNombreEstrategiaDefensiva[];

class CEstrategia {
public:
    CEstrategia();
    CEstrategia(const CEstrategia&) = delete;
    CEstrategia& operator=(const CEstrategia&) = delete;

    // The virtual operations, in their slot order.

    // Runs End, then frees the lists.
    virtual ~CEstrategia();
    // One AI step: the brain, old points forgotten, each objective, then finished objectives
    // removed and retreating ones replaced by retreats.
    virtual void Update();
    // Hands a tactic to the strategy; 0 when taken.
    virtual int AnyadirTactica(CTactica* tactica, bool arrancar) = 0;
    virtual const char* GetName() const = 0;
    // Releases objectives, needs, attitude and brain; nothing when not initialised.
    virtual void End();
    // Saves or loads the base record; 0 or the first failing step's code.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Builds the brain on the world and the civilization the strategy is attached to.
    virtual void IniciarCerebro();
    // For the local civilization: the brain's debug view (the caller decides when debugging
    // is on).
    virtual void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton);
    // Appends the objective; registers it with the brain's table when asked.
    virtual void AnyadirObjetivo(CObjetivo* objetivo, bool registrar);
    // The troop manager forgets it, the brain's table drops it, it is unlinked and deleted.
    // Nothing for an objective neither listed nor in the brain's table.
    virtual void QuitarObjetivo(CObjetivo* objetivo);
    virtual bool TieneObjetivoDeTipo(int32_t tipo) const;
    virtual int32_t GetTipo() const = 0;
    // A civilization's notice at a map point. Nothing in the base.
    virtual void RecibirAviso(CCivilizacion* civilizacion, const TVector2D& punto);
    // The difficulty that selects the attitude files' "*DIFICULTAD" blocks; 2 in the base.
    virtual int32_t DarDificultad() const;
    // The script keywords; 0, or 1 with the message cut to tamError and terminated.
    virtual int SetParam(const CValorScript* valores, int cuenta, char* error, size_t tamError);

    // Sets the strategy up on the world with its attitude (Def\ActitudIA.dat, then the named
    // file; null: none). 0, or 1 when the brain cannot be allocated.
    int Init(CMundo* mundo, const char* ficheroActitud);
    bool EstaInicializada() const { return inicializada; }

    // The acknowledgement line of that kind (TTipoAckCPU) to the allied human player.
    void EnviarAck(int32_t tipo);
    // Asks every allied skirmish strategy for support at the point, and announces the point
    // unless it was announced lately.
    void PedirApoyoAliados(const TVector2D& punto, float radio, int32_t potenciaMinima,
                           int32_t potenciaMaxima, bool prioritario, int32_t indiceCivilizacion,
                           int32_t referencia);
    // Turns the needs placed here into requests or refusals; the need list is empty after.
    void AtenderNecesidades(std::vector<CPeticion*>* peticiones, CReservaTropas* reserva);
    // Every objective not settled gives up its retention wait.
    void AnularEsperasRetencion();

    bool EsObjetivoProhibido(int32_t tipo) const;
    // Appends the type when not present.
    void ProhibirTipoObjetivo(int32_t tipo);
    // False when the type was not forbidden.
    bool PermitirTipoObjetivo(int32_t tipo);

    void AnyadirGrupoNoLibre(const char* nombre);
    void VaciarGruposNoLibres();
    // False when the troop belongs to a group whose troops the manager must not take.
    bool EsGrupoLibre(const CTropa* tropa) const;

    // A need placed with this strategy (owned from now on).
    void AnyadirNecesidad(CNecesidadTropas* necesidad);

    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    // Set when the civilization takes the strategy and when loaded; its brain follows.
    void PonerCivilizacion(CCivilizacion* nueva);
    CMundo* DarMundo() const { return mundo; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    // The brain's troop manager and memory; null while the strategy has no brain (before
    // IniciarCerebro).
    CGestorTropasIA* DarGestorTropas() const;
    CMemoriaIA* DarMemoria() const;
    TActitudIA* DarActitud() const { return actitud; }
    // The attitude file given to Init, or null.
    const char* DarFicheroActitud() const { return ficheroActitud; }
    int32_t DarNumUpdates() const { return numUpdates; }
    const std::vector<CObjetivo*>& DarObjetivos() const { return objetivos; }
    const std::vector<int32_t>& DarTiposProhibidos() const { return prohibidos; }
    const std::vector<TPuntoAviso>& DarPuntosAyuda() const { return puntosAyuda; }
    const std::vector<TPuntoAviso>& DarPuntosNegativa() const { return puntosNegativa; }
    const std::vector<CNecesidadTropas*>& DarNecesidades() const { return necesidades; }
    const CLista<char*>& DarGruposNoLibres() const { return gruposNoLibres; }
    bool DarConquistarPorAviso() const { return conquistarPorAviso; }

    // Whether the objective is one of the flagged ones the influence map may be built from; none
    // is in the base strategy.
    virtual bool EsObjetivoMarcado(const CObjetivo* /*objetivo*/) const { return false; }

protected:
    // The brain the subclass builds without the base's IniciarCerebro (the human side's).
    void PonerCerebro(CCerebroIA* nuevo) { cerebro = nuevo; }
    void PonerMundo(CMundo* nuevo) { mundo = nuevo; }
    void PonerInicializada(bool valor) { inicializada = valor; }
    void SumarUpdate() { ++numUpdates; }
    // A loaded count; a negative one counts as none.
    void PonerNumUpdates(int32_t cuenta) { numUpdates = cuenta > 0 ? cuenta : 0; }
    // Frees the brain after ending it and releasing its objective table.
    void LiberarCerebro();
    // The record of a subclass with nothing of its own: the base record between two block
    // steps.
    [[nodiscard]] int SerializarEnBloque(CArchivo* archivo, CContextoSerializacion* contexto);
    // The record of a subclass with one part of its own that may be absent: block step, base
    // record, the presence byte, the part's record when present (on a load the part makes its
    // object first; it is told whether it loads), block step. A load that fails ends the
    // strategy, so nothing is left behind.
    [[nodiscard]] int SerializarConParte(CArchivo* archivo, CContextoSerializacion* contexto,
                                         bool* presente,
                                         const std::function<int(bool cargando)>& parte);

private:
    void OlvidarPuntos();
    void RetirarObjetivo(CObjetivo* objetivo);
    int SerializarObjetivos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarNecesidades(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarProhibidos(CArchivo* archivo);
    void VaciarNecesidades();
    void VaciarObjetivos();

    bool inicializada = false;
    CCivilizacion* civilizacion = nullptr;
    int32_t numUpdates = 0;
    CCerebroIA* cerebro = nullptr;
    CMundo* mundo = nullptr;
    std::vector<CObjetivo*> objetivos;
    std::vector<int32_t> prohibidos;
    TActitudIA* actitud = nullptr;
    char* ficheroActitud = nullptr;
    std::vector<TPuntoAviso> puntosAyuda;
    std::vector<TPuntoAviso> puntosNegativa;
    std::vector<CNecesidadTropas*> necesidades;  // owned
    CLista<char*> gruposNoLibres;
    bool conquistarPorAviso = false;
    bool conAcks = false;
};

// A new uninitialised strategy of the type for loading (-1 the defensive one), or null.
CEstrategia* CrearEstrategiaPorTipo(int32_t tipo);
// The strategy the first argument names ("Prueba", any case), set up on the world; null with
// the message cut to tamError otherwise.
CEstrategia* CrearEstrategiaPorNombre(CMundo* mundo, const CValorScript* valores, int cuenta,
                                      char* error, size_t tamError);
