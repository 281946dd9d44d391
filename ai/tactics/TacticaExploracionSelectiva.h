#pragma once
// Walks its explorers over the map by their own grid while it looks out for a chosen set of
// troops: each sighting of one of them is reported to the owner for the update, while other
// enemies that come close and see an explorer make it run. Routes keep away from the visible
// enemies by blocking discs around them for the length of a cell path search.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/Tactica.h"
#include "base/Lista.h"

class CTropa;
struct TDefHabilidad;

// Updates between the plan tries of two explorers started together.
constexpr int32_t kDesfasePlanSelectivo = 6;
// How far (map cells) around an explorer the enemies its routes avoid are looked for.
constexpr float kRadioPeligroSelectivo = 70.0f;
// The largest danger disc, in cells.
constexpr int32_t kRadioDiscoPeligroMaximo = 16;
// How far (map cells) a run from enemies takes an explorer.
constexpr float kDistanciaHuidaSelectiva = 5.0f;
// Enemies that see an explorer make it run only closer than this (squared map cells).
constexpr float kDistanciaCercaSelectiva2 = 196.0f;

struct TExploradorSelectivo {
    int32_t idTropa = -1;
    uint8_t cuentaAmenaza = 1;
    uint8_t cuentaPlan = 1;
    bool conDestino = false;
    // The grid's ranking, cx | cz << 8, and the next one to try.
    std::vector<uint16_t> casillas;
    int32_t siguienteCasilla = 0;
};

struct TAvistamiento {
    int32_t idVisto = -1;
    int32_t idExplorador = -1;
};

// A disc a route must keep out of: a cell and its radius in cells.
struct TDiscoPeligro {
    int32_t x = 0;
    int32_t z = 0;
    int32_t radio = 0;
};

// The disc around an enemy at that rounded distance (cells) from the explorer: it stops one
// cell short of the explorer and never exceeds the largest; 0 (none) closer than 2 cells.
int32_t RadioDiscoPeligro(int32_t distancia);

class CTacticaExploracionSelectiva : public CTactica {
public:
    CTacticaExploracionSelectiva() = default;
    ~CTacticaExploracionSelectiva() override;

    // The explorers dropped, the grid ended, then the base.
    void End() override;
    // Gone troops dropped; the others stopped, with their first plans 6 updates apart. True.
    bool Start() override;
    // The sightings emptied, the grid refreshed, then each explorer's step.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_EXPLORACION_SELECTIVA; }
    // A troop not yet an explorer and not standing in a fortress joins; once started, it plans
    // at once.
    void AddTropa(int32_t idTropa, void* datos) override;
    // Forgotten by the grid too. Whether it was an explorer.
    bool QuitarTropa(int32_t idTropa) override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    bool TieneTropas() const override { return !exploradores.empty(); }
    // The tactic's record, the explorers, the grid, the started flag, the sightings, the
    // troops looked for and the falcon. The first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Everything ended, the ids of the troops to look for kept (null: none), no explorers and
    // the grid from the brain's attitude. 0; 1 when the base or the grid cannot start.
    int Init(CCerebroIA* nuevoCerebro, const CLista<int32_t>* seleccionadas);

    // The sightings of the last update, in the order they were made.
    const std::vector<TAvistamiento>& DarAvistamientos() const { return avistamientos; }
    const std::vector<std::unique_ptr<TExploradorSelectivo>>& DarExploradores() const {
        return exploradores;
    }
    const CLista<int32_t>& DarSeleccionadas() const { return seleccionadas; }
    const CRejillaExploracion& DarRejilla() const { return rejilla; }
    CRejillaExploracion& DarRejilla() { return rejilla; }
    bool EstaIniciada() const { return iniciada; }
    // The discs a route planned now for the troop would keep out of: one around each enemy
    // within 70 cells that has power, is not marked 0x200000 and the side sees.
    std::vector<TDiscoPeligro> DiscosPeligro(const CTropa* tropa) const;

private:
    using TRuta = CLista<TVector2D>;

    // Whether the explorer stays: false for a gone troop or one without hit points.
    bool ActualizarExplorador(TExploradorSelectivo* explorador);
    void PasoExplorador(TExploradorSelectivo* explorador, CTropa* tropa);
    // The next ranked cell tried when the countdown runs out; the troop tracked in any case.
    void Planificar(TExploradorSelectivo* explorador, CTropa* tropa);
    // Whether the cell's walk was ordered; the ranking is dropped once used up.
    bool ProbarSiguienteCasilla(TExploradorSelectivo* explorador, CTropa* tropa);
    // Sightings of the troops looked for noted; close enemies that see the troop make it run.
    // Whether it ran.
    bool ComprobarAvistamientos(TExploradorSelectivo* explorador, CTropa* tropa);
    // The troop ordered along a danger route to the point, or, with threats, along a flight
    // from them and on to the point. Whether a route was found.
    bool Ir(TExploradorSelectivo* explorador, CTropa* tropa, const TVector2D& destino,
            const CLista<CTropa*>* amenazas);
    bool RutaPeligro(const CTropa* tropa, const TVector2D& inicio, const TVector2D& destino,
                     TRuta* ruta) const;
    bool RutaHuida(TExploradorSelectivo* explorador, const CTropa* tropa,
                   const TVector2D& destino, const CLista<CTropa*>& amenazas, TRuta* ruta) const;
    // The path search with the discs blocked, smoothed once when longer than two points.
    bool BuscarRutaEvitando(const CTropa* tropa, const std::vector<TDiscoPeligro>& discos,
                            const TVector2D& inicio, const TVector2D& destino,
                            TRuta* ruta) const;
    // The troop entered a cell another explorer claims: it steps to a free neighbour ahead and
    // goes on from there to where it was heading.
    void Desviar(CTropa* tropa);
    void Seguir(const CTropa* tropa);
    bool Refusada(const CTropa* tropa) const;
    size_t BuscarIndice(int32_t idTropa) const;
    bool Seleccionada(int32_t idTropa) const;
    bool YaAvistada(int32_t idTropa) const;

    [[nodiscard]] int SerializarExploradores(CArchivo* archivo);
    [[nodiscard]] static int SerializarExplorador(CArchivo* archivo,
                                                  TExploradorSelectivo* explorador);
    [[nodiscard]] int SerializarAvistamientos(CArchivo* archivo);

    std::vector<std::unique_ptr<TExploradorSelectivo>> exploradores;
    CRejillaExploracion rejilla;
    bool iniciada = false;
    std::vector<TAvistamiento> avistamientos;
    CLista<int32_t> seleccionadas;
    // Looked up and saved for the owner; the explorers send no familiar.
    TDefHabilidad* halcon = nullptr;
};
