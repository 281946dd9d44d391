#pragma once
// The village: a training structure drawn as several buildings, whose population shows as
// villagers walking their routes and as chimney smoke. It belongs to nobody by itself: its side is
// that of the troop holding it, else of the first troop inside, else of its garrison, else the
// neutral side, worked out each time it is asked. Troops that come in are refilled and healed; it
// trains only while a troop is inside. Damage spreads over its buildings.
//
// Villagers draw from the game's generator in the tick step only, so every peer makes the same
// ones; they are part of the saved game. Smokes, models and shadows are presentation.
#include <cstdint>

#include "base/Lista.h"
#include "structures/EdificioPueblo.h"
#include "structures/EstructuraEntrenamiento.h"
#include "world/IGestorEfectos.h"

class CCritter;
class CTropa;
struct TDefPueblo;
struct TOrdenTropa;

// Save-game class code of a village.
constexpr int kCodigoClasePueblo = 5;
// The state flag of a village whose under-attack alert was given.
constexpr uint32_t kEstadoPuebloAvisoAtaque = 0x20;

// One villager: its critter (owned) and where it stands in the village definition's lists.
struct TAldeano {
    CCritter* critter = nullptr;
    int32_t grupo = 0;
    int32_t individuo = 0;
    int32_t ruta = 0;
    int32_t orden = 0;
};

// A chimney's smoke: its effect and where it stands.
struct THumoPueblo {
    TManejadorEfecto efecto;
    TVector3 punto;
};

// A troop on its way in: 1 for troops queued by pending reinforcement requests.
struct TEsperaPueblo {
    int32_t idTropa = -1;
    uint8_t prioridad = 0;
};

class CPueblo : public CEstructuraEntrenamiento {
public:
    ~CPueblo() override { End(); }

    // --- entity operations ---
    // With a garrison, its bonus-scaled defences; else the definition's.
    void DarExtension(TExtensionEnte* extension) const override;
    // A troop's way in on passable ground, a soldier's point on the surround.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The held troop's side, else the first troop inside's, else the garrison's, else neutral.
    CCivilizacion* DarCivilizacion() const override;
    int DarCodigoClase() const override { return kCodigoClasePueblo; }
    // Villagers interpolate; smokes take the terrain's colour, dimmed where the local player
    // does not see now; a burning village shows its fire.
    void ActualizarInterpolado(float a, float b) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- structure operations ---
    using CEstructuraEntrenamiento::Init;
    // The village of the named definition with nobody holding it: the training structure, its
    // buildings, the population (-1 takes the definition's values), the troop types offered
    // and its smokes. 0; 1 for an unknown village definition; else the training structure's
    // error. A building model that cannot be loaded leaves that building without one.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, int32_t habitantes, int32_t maximo,
             int32_t regeneracion, const CLista<TDefUnidad*>* tipos,
             const char* nombrePueblo);
    // The village of the structure definition's own name, with the definition's population.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    void End() override;
    void Actualizar() override;
    int DarClaseEstructura() const override { return kCodigoClasePueblo; }
    void DibujarDepuracionEstructura(IRenderContext* contexto) const override;
    // The training structure's damage, spread over the buildings nearest to the point.
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    // The healing goes to the buildings in order.
    void Curar(int32_t cantidad) override;
    // The held troop's race; without one the owner's.
    const TDefRaza* DarRaza() const override;
    void MostrarRuinas() override;
    // Never for a civilization whose player sees no garrison.
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    // Where the garrison would stand is no longer buildable.
    void MarcarEnMapa() override;
    int32_t DarNumeroAtacantes() const override;
    void RefrescarAspecto() override;
    void QuitarDelMapa() override;
    bool TieneTropasDentro() const override;
    // The missing soldiers join the troop, bound to the village; nothing when it is gone.
    void CompletarRefuerzo(const TEntradaEntrenamiento& entrada) override;

    // --- troops ---
    // A lone centurion takes the village, turning a garrison of another side to its own; -1
    // clears the held troop.
    void EntrarTropa(int32_t idTropa);
    // The held troop walks out; training is cancelled.
    void SacarTropa();
    // That troop inside walks out.
    void SacarTropaEspecial(int32_t idTropa);
    // Every troop inside walks out, then the held one.
    void ExpulsarTropas();
    // A special troop that came in is queued for its missing soldiers and healed.
    void RellenarTropa(int32_t idTropa);
    // Sends the troop in while nobody holds the village.
    void PedirEntrada(CTropa* tropa);
    // The held troop and its centurion are destroyed.
    void DestruirTropaRetenida();

    // --- the waiting list ---
    // Appends the troop; the new number of entries.
    int AnyadirEspera(int32_t idTropa);
    // The troop goes before the first priority entry whose troop has fewer pending requests.
    void AnyadirEsperaPrioridad(const CTropa* tropa);
    bool EsPrimeroEnEspera(int32_t idTropa) const;
    // Whether a priority entry holds the troop.
    bool EstaEsperando(int32_t idTropa) const;
    void QuitarEspera(int32_t idTropa);
    // Drops entries of troops that are gone, hold the village or are not heading for it.
    void LimpiarEspera();

    // --- queries ---
    // The linked garrison when it stands as the player (0..8, or -1 for anyone) knows it.
    CEstructura* DarGuarnicionVisible(int jugador) const;
    // The building nearest to the point among those with any bit of the mask in their flags (0:
    // all), alive only when asked; the earlier one on equal distance. Null for none.
    CEdificioPueblo* DarEdificioCercano(const TVector2D& punto, uint32_t mascara,
                                        bool soloVivos) const;
    // Whether the player sees any cell of the village's area now; false for a player without
    // civilization.
    bool EsZonaVisible(int jugador) const;
    void CancelarEntrenamiento();
    // The buildings' shadows painted again, the saved texels put back first when asked.
    void PintarSombras(bool restaurar);
    // Every destructible building at full hit points.
    void CurarEdificios();

    // --- members ---
    int32_t DarTropaRetenida() const { return tropaRetenida; }
    int32_t DarVidaPorEdificio() const { return vidaPorEdificio; }
    int32_t DarEdificiosDestruibles() const { return edificiosDestruibles; }
    const TDefPueblo* DarDefPueblo() const { return defPueblo; }
    const CLista<CEdificioPueblo*>& DarEdificios() const { return edificios; }
    const CLista<TAldeano*>& DarAldeanos() const { return aldeanos; }
    const CLista<THumoPueblo*>& DarHumos() const { return humos; }
    const CLista<TEsperaPueblo*>& DarEspera() const { return espera; }
    const uint8_t* DarFlagsPanel() const { return flagsPanel; }
    void PonerFlagPanel(int indice, bool valor) { flagsPanel[indice & 1] = valor ? 1 : 0; }

private:
    // Steps of Init and End.
    int CrearEdificios();
    void LiberarEdificios();
    void LiberarAldeanos();
    void LiberarEspera();
    float DarAlturaModelos() const;

    // Villagers (PuebloAldeanos.cpp).
    void ActualizarAldeanos();
    void CrearAldeano();
    bool RutaLibre(int32_t ruta) const;
    // The order of the route after the index; null past its end or for a route it lacks.
    const TOrdenTropa* DarOrden(int32_t grupo, int32_t ruta, int32_t indice) const;
    // The route order turned and moved into the world, to the critter's controller.
    void DarOrdenAldeano(CCritter* critter, const TOrdenTropa& orden) const;
    void AvanzarAldeanos();
    void BorrarAldeano(typename CLista<TAldeano*>::TNodo* nodo);
    bool NoPuedeTenerAldeanos() const;

    // Smokes and effects (PuebloEdificios.cpp).
    void CrearHumos();
    void BorrarHumos();
    void ActualizarHumos();
    // Drops the smokes whose effect has ended; the effects, null without any.
    IGestorEfectos* PurgarHumos();
    void ColorearHumos();
    void EfectoDerrumbe(const CEdificioPueblo& edificio) const;
    // The buildings' share of damage or healing, with their stages shown again.
    void RepartirDanyo(int32_t danyo, const TVector2D& punto);
    void RepartirCuracion(int32_t curado);
    void MostrarEdificio(const CEdificioPueblo& edificio, bool conHumo) const;

    // Parts of Serializar.
    int SerializarEdificios(CArchivo* archivo);
    int SerializarAldeanos(CArchivo* archivo, CContextoSerializacion* contexto);
    int AnyadirAldeanoLeido(const TAldeano& leido);
    int SerializarEspera(CArchivo* archivo);

    // Steps of the tick update.
    void AvisarAtaque();
    bool DebeExpulsar() const;
    // Sends the troop out of the village; whether its exit started. The village that lets its
    // holder go gives its rally points up once the troop has been sent to them.
    bool IniciarSalida(CTropa* tropa, bool esRetenida);

    CTropa* BuscarTropa(int32_t id) const;
    // Whether the world's debug switches have the bit on.
    bool Depuracion(uint32_t bit) const;
    // The civilization index's player sees the garrison: p -1 anyone.
    int32_t JugadorDe(const CCivilizacion* civilizacion) const;

    int32_t tropaRetenida = -1;
    int32_t edificiosDestruibles = 0;
    int32_t vidaPorEdificio = 0;
    TDefPueblo* defPueblo = nullptr;
    CLista<CEdificioPueblo*> edificios;
    CLista<TAldeano*> aldeanos;
    CLista<THumoPueblo*> humos;
    uint8_t flagsPanel[2] = {0, 0};
    CLista<TEsperaPueblo*> espera;
    uint32_t ultimaLimpiezaEspera = 0;
};
