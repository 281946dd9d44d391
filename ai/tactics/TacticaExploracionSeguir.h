#pragma once
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/MatrizBits.h"

class CTropa;

// The shadowing troop's phases.
enum TFaseSeguir : int32_t {
    FASE_SEGUIR_SIGUIENDO = 1,
    FASE_SEGUIR_VIGILANDO = 2,
    FASE_SEGUIR_ESCAPANDO = 3,
};

// The sight radius of a shadow told to watch far ("RadioVisionVigilada"), in cells.
constexpr int32_t kRadioVisionVigilada = 15;
// Troops of the target's side within this radius of it watch out for the shadow.
constexpr float kRadioVigiasSeguir = 10.0f;
// A watcher this close (squared cells) that sees the shadow's side spots it.
constexpr float kDistancia2VigiaSeguir = 196.0f;
// Engaged enemies this close (squared cells) make a watching shadow slip away.
constexpr float kDistancia2AmenazaSeguir = 36.0f;
// How far the shadow slips away, in cells.
constexpr float kDistanciaEscapeSeguir = 6.0f;

// One troop shadows another without being seen: it follows the target, stops to watch once a
// troop of the target's side stands in its sight, and slips away when spotted or threatened.
class CTacticaExploracionSeguir : public CTactica {
public:
    ~CTacticaExploracionSeguir() override;

    // Ends what ran before, then the base Init; no shadow yet, the target kept, an empty sight
    // grid, phase and counters 0. The base Init's answer.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, int32_t idObjetivo);

    // The troop becomes the shadow (the previous one is forgotten); the data is not used.
    void AddTropa(int32_t idTropa, void* datos) override;
    // Takes the live shadow's vision radius and sizes the sight grid; running. True.
    bool Start() override;
    void Update() override;
    void End() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // Exactly "RadioVisionVigilada" and a yes/no: stored. Always 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The cells of the 2a x 2a square whose lower corner lies a cells below the point on both
    // axes that lie off the map or that the civilization sees now; all of them in the debug
    // view that shows everything.
    int32_t ContarCasillasOcupadas(const TVector2D& punto, const CCivilizacion* civilizacion,
                                   int32_t a) const;

    int32_t DarSombra() const { return sombra; }
    int32_t DarObjetivo() const { return objetivo; }
    int32_t DarFase() const { return fase; }
    int32_t DarVision() const { return vision; }
    int32_t DarTick() const { return tick; }
    bool DarRadioVigilado() const { return radioVigilado; }
    const TVector2D& DarUltimoEscape() const { return ultimoEscape; }
    const CMatrizBits& DarRejillaVision() const { return rejilla; }
    // The cell the grid's (0, 0) stands for.
    int32_t DarOrigenX() const { return origen[0]; }
    int32_t DarOrigenZ() const { return origen[1]; }

private:
    // The sight grid sized 2 x vision on each side, cleared.
    void PrepararRejilla();
    void BuscarAmenazas(CTropa* tropaSombra);
    void Mirar(CTropa* tropaSombra, CTropa* tropaObjetivo);
    void RehacerRejilla(const CTropa* tropaSombra);
    bool VeAlaSombra(const CTropa* vigia, const CTropa* tropaSombra) const;
    bool EnRejilla(const TVector2D& punto) const;
    // A point kDistanciaEscapeSeguir away from the troops, or the shadow's own position.
    TVector2D PuntoEscape(const CTropa* tropaSombra, const CLista<CTropa*>& de) const;
    // The shadow moves there and slips away (phase 3).
    void Escapar(CTropa* tropaSombra, const TVector2D& punto);
    void EscaparDeVigias(CTropa* tropaSombra, const CLista<CTropa*>& vigias);
    // Stops to watch when a watcher the shadow's side sees stands in its sight grid; else
    // follows the target.
    void Acercarse(CTropa* tropaSombra, const CTropa* tropaObjetivo,
                   const CLista<CTropa*>& vigias);

    int32_t sombra = -1;
    int32_t objetivo = -1;
    int32_t vision = 0;
    int32_t siguienteMirada = 0;
    int32_t tick = 0;
    int32_t fase = 0;
    int32_t reservado = 0;
    CMatrizBits rejilla;
    int32_t origen[2] = {0, 0};
    int32_t esquina[2] = {0, 0};
    bool radioVigilado = false;
    TVector2D ultimoEscape{0.0f, 0.0f};
};

extern const char kNombreTacticaExploracionSeguir[];
