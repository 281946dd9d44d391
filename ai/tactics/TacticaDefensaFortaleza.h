#pragma once
// Holds a walled fortress with the troops it is given, each commanded on its own: while the area
// is quiet, archers stand on the walls, melee troops and pikemen at the gates and cavalry behind
// the fortress's structures; a watch over the fortress's box widened by 10 runs every 15 ticks,
// and once it finds enemies the defence fights (RespuestasDefensaFortaleza.cpp) until five scans
// in a row are quiet again. The tactic never ends by itself: its owner ends it.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/tactics/Tactica.h"

class CEnte;
class CEstructura;
class CFortaleza;
class CPlanificadorGrupos;
class CTropa;

enum TFaseDefensaFortaleza : int32_t {
    E_DISTRIBUYENDO = 0,
    E_COMBATE = 1,
    // After Init, until Start.
    E_DEFENSA_SIN_EMPEZAR = 2,
};
// "E_DISTRIBUYENDO", "E_COMBATE", else "Desconocido".
const char* NombreFaseDefensa(int32_t fase);

// Ticks between two area scans, and between two hand-outs of the posts while quiet.
constexpr int32_t kPeriodoEscaneoDefensa = 15;
constexpr int32_t kPeriodoDistribucionDefensa = 105;
// Quiet combat scans after which the defence goes back to its posts: more than this many.
constexpr int32_t kEscaneosQuietosDefensa = 4;
// A danger point lasts while it is at most this many ticks old.
constexpr int32_t kVidaPeligroDefensa = 200;
// The watch area reaches this far beyond the fortress's box.
constexpr float kMargenVigilancia = 10.0f;
constexpr int32_t kRatioDefensaPorDefecto = 3;

// The defenders' roles, in the lists' order. A new troop is tested against "FORT_MELEE",
// "FORT_PIQUEROS", "FORT_DISTANCIA" and "FORT_CABALLERIA" in that order; the save record holds
// the archers, cavalry, melee, pikemen and others.
enum TRolDefensa : int32_t {
    DEFENSA_MELEE = 0,
    DEFENSA_PIQUEROS = 1,
    DEFENSA_CABALLERIA = 2,
    DEFENSA_ARQUEROS = 3,
    DEFENSA_OTRAS = 4,
    kNumRolesDefensa = 5,
};

// A defender and the firing spot it was last sent to (none: -1).
struct TTropaDefensa {
    int32_t idTropa = -1;
    int32_t reservado = 0;
    TVector2D puesto{};
    int32_t idMuralla = -1;
};

struct TPeligroDefensa {
    int32_t tick = 0;
    TVector2D punto{};
};

// Enemies that threatened the fortress's structures, remembered a while after they were seen.
struct TMemoriaAmenazas {
    int32_t tick = 0;
    std::vector<int32_t> tropas;
};

// Attackers standing within 7 of each other; the point is their mean, nearest first.
struct TGrupoAtacantes {
    TVector2D punto{};
    std::vector<CTropa*> tropas;
};

// What one area scan found; built afresh for each scan.
struct TEscaneoDefensa {
    std::vector<int32_t> atacantes;
    std::vector<int32_t> maquinas;
    std::vector<int32_t> amenazas;
    // Raised ladders in the watch area (combat scans only).
    std::vector<CEstructura*> construcciones;
    std::vector<CTropa*> tropasAtacantes;
    std::vector<TGrupoAtacantes> grupos;
    int32_t destruidos = 0;

    bool HayEnemigos() const {
        return !atacantes.empty() || !maquinas.empty() || !amenazas.empty();
    }
};

// A remembered threat the cavalry may ride out against, and how many go.
struct TCandidatoSalida {
    CTropa* tropa = nullptr;
    int32_t enviados = 0;
};

// A post handed out to defenders: troops join it in passes, nearest first; a wall post takes
// troops while the wall length they use does not exceed its own (largo < 0: no limit).
struct TPuestoFortaleza {
    TVector2D punto{};
    float rumbo = 0.0f;
    bool conRumbo = false;
    int32_t idMuralla = -1;
    float largo = -1.0f;
    float usado = 0.0f;
    bool tocaEstructura = false;
    std::vector<CTropa*> tropas;
};

class CTacticaDefensaFortaleza : public CTactica {
public:
    CTacticaDefensaFortaleza() = default;
    ~CTacticaDefensaFortaleza() override;

    // Frees the threat memory, then the base's End; only while active.
    void End() override;
    // Redistributes and starts the watch: running, phase E_DISTRIBUYENDO. True.
    bool Start() override;
    // The step of the phase, then the tick counter.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_DEFENSA_FORTALEZA; }
    // A live troop joins the first role of "FORT_MELEE", "FORT_PIQUEROS", "FORT_DISTANCIA",
    // "FORT_CABALLERIA" whose group holds it, else the other troops; all are posted again.
    void AddTropa(int32_t idTropa, void* datos) override;
    // The first record of the handle, searched melee, pikemen, cavalry, archers, others.
    bool QuitarTropa(int32_t idTropa) override;
    // "RATIO_ATQ_CABALLERIAS" and "RATIO_ATQ_ARQUEROS" with a number, truncated; anything else
    // is ignored without a message. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // 0; 1 without archive or context, for a fortress the map lacks, a phase or a count the
    // tactic never holds, or when the memory cannot be made; else the archive's first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Ends what ran before and watches the fortress of that index: phase 2 until Start, both
    // ratios 3. 0, or 1 (ended again) when the threat memory cannot be made.
    int Init(CCerebroIA* nuevoCerebro, int32_t nuevoIndice);
    void PonerRatioCaballerias(int32_t valor) { ratioCaballerias = valor; }
    void PonerRatioArqueros(int32_t valor) { ratioArqueros = valor; }

    // The danger point is merged into the first one closer than 1 (their mean) or appended;
    // stamped with the current tick.
    void AnyadirPeligro(const TVector2D& punto);
    // Within 5 of a danger point.
    bool CercaDePeligro(const TVector2D& punto) const;
    // Strictly inside the watch area.
    bool EnZonaVigilada(const TVector2D& punto) const;
    // The fortress's box widened by kMargenVigilancia on every side.
    void CalcularZonaVigilada();
    // The scan: enemies in the watch area, threats to the structures, and with construcciones
    // the raised ladders of the watch area.
    void BuscarAmenazas(TEscaneoDefensa* escaneo, bool construcciones) const;
    // Splits the attackers into clusters (see TGrupoAtacantes); the list is consumed.
    static void AgruparAtacantes(std::vector<CTropa*> atacantes,
                                 std::vector<TGrupoAtacantes>* grupos);
    // Structures of the fortress whose real hit points are below 1.
    int32_t ContarDestruidos() const;
    // The fortress's structures in the fortress's own order.
    void DarEstructuras(std::vector<CEstructura*>* estructuras) const;
    CFortaleza* DarFortaleza() const;

    // The posts at the standing, closed gates whose inner point lies inside the fortress.
    std::vector<TPuestoFortaleza> PuestosPuertas() const;
    // The wall posts, those touching a structure first; walking the sections in order, each gate
    // section away from danger takes the nearest troop left onto itself at once.
    std::vector<TPuestoFortaleza> PuestosMurallas(std::vector<CTropa*>* tropas);
    // The posts; each troop placed leaves the list. Option bits go with the placement moves.
    void ColocarEnPuertas(std::vector<CTropa*>* tropas, uint32_t opciones);
    void ColocarEnMurallas(std::vector<CTropa*>* tropas, uint32_t opciones);
    void ColocarCaballeria(std::vector<CTropa*>* tropas, uint32_t opciones);

    // The combat answers (RespuestasDefensaFortaleza.cpp).
    void RepartirDisparos();
    void SalidaCaballeria(const TEscaneoDefensa& escaneo);
    void RespuestaPiqueros(const TEscaneoDefensa& escaneo);
    void ColocarArqueros(const TEscaneoDefensa& escaneo);
    void RespuestaInfanteria(const TEscaneoDefensa& escaneo);
    void AtacarIntrusos(const TEscaneoDefensa& escaneo, std::vector<CTropa*>* defensores,
                        bool caballeria);
    // No attacker but the remembered threats stands within 5 of the fortress structure nearest
    // to the troop.
    bool PuedeSalir(const CTropa* tropa, const TEscaneoDefensa& escaneo) const;

    // Live, uncommitted troops of the role, in list order.
    std::vector<CTropa*> Disponibles(int32_t rol) const;
    // Live troops of the role, in list order.
    std::vector<CTropa*> Vivas(int32_t rol) const;
    // The record of the handle in the role's list, or null.
    TTropaDefensa* BuscarRegistro(int32_t rol, int32_t idTropa);

    int32_t DarIndiceFortaleza() const { return indiceFortaleza; }
    int32_t DarTicks() const { return ticks; }
    int32_t DarFase() const { return fase; }
    int32_t DarSiguienteEscaneo() const { return siguienteEscaneo; }
    int32_t DarSiguienteDistribucion() const { return siguienteDistribucion; }
    int32_t DarEscaneosQuietos() const { return escaneosQuietos; }
    bool DebeRedistribuir() const { return redistribuir; }
    int32_t DarRatioCaballerias() const { return ratioCaballerias; }
    int32_t DarRatioArqueros() const { return ratioArqueros; }
    const std::vector<TTropaDefensa>& DarLista(int32_t rol) const { return listas[rol]; }
    const std::vector<int32_t>& DarObjetivos() const { return objetivos; }
    const std::vector<TPeligroDefensa>& DarPeligros() const { return peligros; }
    const TMemoriaAmenazas* DarMemoria() const { return memoria.get(); }
    TVector2D DarZonaMin() const { return zonaMin; }
    TVector2D DarZonaMax() const { return zonaMax; }

private:
    void Reiniciar();
    void PasoDistribuyendo();
    void PasoCombate();
    void Distribuir();
    void RehacerObjetivos(const TEscaneoDefensa& escaneo);
    void QuitarPeligrosViejos();
    // The scan's threats that nobody else fights join the memory (its tick refreshed); a memory
    // without new threats for more than kVidaPeligroDefensa ticks is emptied.
    void RecordarAmenazas(TEscaneoDefensa* escaneo);
    // The remembered threats a large troop can reach from the reference troop; one that cannot
    // be reached leaves a danger point where its own target stands.
    std::vector<TCandidatoSalida> CandidatosSalida(const CTropa* referencia);
    // A cavalry troop let out goes for the candidate: it rides towards one hidden from its side
    // or out of its reach, else attacks it unless already engaged with it.
    void LanzarJinete(CTropa* jinete, const CTropa* candidato, bool visto);
    void AnyadirAmenazasEstructuras(TEscaneoDefensa* escaneo) const;
    void AnyadirConstrucciones(TEscaneoDefensa* escaneo) const;
    // The other civilizations' free, seen troops in the watch area: machines and attackers.
    void AnyadirEnemigosEnZona(TEscaneoDefensa* escaneo) const;
    // AsignarPuestos, then every post places its troops in formation.
    void RepartirPuestos(std::vector<TPuestoFortaleza>* puestos, std::vector<CTropa*>* tropas,
                         uint32_t opciones);
    // The gate's inner point, moved to a passable spot inside the fortress when it is not.
    TVector2D PuntoPuerta(const TVector2D& punto) const;
    [[nodiscard]] int SerializarListas(CArchivo* archivo);
    [[nodiscard]] int SerializarCampos(CArchivo* archivo);
    [[nodiscard]] int SerializarPeligros(CArchivo* archivo);
    [[nodiscard]] int SerializarMemoria(CArchivo* archivo);
    CPlanificadorGrupos* DarPlanificador() const;

    int32_t indiceFortaleza = -1;
    int32_t ticks = 0;
    int32_t siguienteDistribucion = 0;
    int32_t siguienteEscaneo = 0;
    int32_t fase = E_DEFENSA_SIN_EMPEZAR;
    std::vector<TTropaDefensa> listas[kNumRolesDefensa];
    std::vector<int32_t> objetivos;
    bool redistribuir = false;
    TVector2D zonaMin{};
    TVector2D zonaMax{};
    int32_t escaneosQuietos = 0;
    std::unique_ptr<TMemoriaAmenazas> memoria;
    std::vector<TPeligroDefensa> peligros;
    int32_t valorGuardado = 0;
    int32_t ratioCaballerias = kRatioDefensaPorDefecto;
    int32_t ratioArqueros = kRatioDefensaPorDefecto;
};

// The nearest troop of the list to the point, by the end of its way (DarDestinoTropa); with a
// target, only troops whose behaviour may engage it count, and when none may, the first of the
// list. Ties keep the first. -1 for an empty list.
int32_t IndiceDefensorCercano(const std::vector<CTropa*>& tropas, const TVector2D& punto,
                              const CEnte* objetivo);

// What one destination of RepartirEnPasadas asks for at this step: whether it still takes a troop, the
// point the nearest troop is measured to, and the target that troop must be able to engage.
struct TDestinoPasada {
    bool admite = false;
    TVector2D punto{};
    const CEnte* objetivo = nullptr;
};

// In passes over the destinations in order, each one that still takes a troop takes the nearest
// troop left (IndiceDefensorCercano), which leaves the list and is handed to tomar with the
// destination's index; the passes end when no troop is left or a pass took none.
template <class TDestino, class FDestino, class FTomar>
void RepartirEnPasadas(std::vector<TDestino>* destinos, std::vector<CTropa*>* tropas,
                       FDestino destino, FTomar tomar) {
    bool alguno = true;
    while (alguno && !tropas->empty()) {
        alguno = false;
        for (size_t j = 0; j < destinos->size() && !tropas->empty(); j++) {
            const TDestinoPasada pasada = destino((*destinos)[j]);
            if (!pasada.admite) {
                continue;
            }
            const int32_t i = IndiceDefensorCercano(*tropas, pasada.punto, pasada.objetivo);
            CTropa* tropa = (*tropas)[size_t(i)];
            tropas->erase(tropas->begin() + i);
            tomar(j, tropa);
            alguno = true;
        }
    }
}

// In passes, each post with room takes the nearest troop left (it leaves the list); a wall post
// adds the wall length the troop's formation needs.
void AsignarPuestos(std::vector<TPuestoFortaleza>* puestos, std::vector<CTropa*>* tropas);
