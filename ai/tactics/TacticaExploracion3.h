#pragma once
// Walking explorers: each troop ranks the cells of the exploration grid, walks to the best one it
// can reach by a way clear of known enemies, looks into free cells ahead while it walks and runs
// from enemies that see it. Once most of the map has been seen recently it patrols the least
// contested points of allied villages. Explorers with a falcon send it over promising cells in
// its reach; those with a wolf release it around themselves while they patrol.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/tactics/TacticaExploracion.h"
#include "map/PlanificadorRegiones.h"

class CTropa;
class TConjuntoRegiones;
struct TDefHabilidad;

// Planning steps between the first plans of explorers started together.
constexpr int32_t kDesfasePlanExplorador = 6;
// Updates of walking before a route is planned again.
constexpr int32_t kEsperaRutaExplorador = 300;
// Updates between two patrol choices after a good one, and after none.
constexpr int32_t kEsperaPatrullaExplorador = 300;
constexpr int32_t kEsperaPatrullaFallida = 5;
// From this share of the map seen the explorers patrol instead of planning.
constexpr float kFraccionPatrulla = 0.8f;
// A troop standing on a cell with this bit is not taken as an explorer.
constexpr uint32_t kCasillaVetadaExplorador = 0x10000;

struct TExploradorTactica {
    int32_t idTropa = -1;
    // A soldier of the troop whose id the falcon's flight is tracked under; -1 without a falcon.
    int32_t idHalcon = -1;
    uint8_t cuentaAmenaza = 1;
    // Counted down once per planning call, which acts at 0.
    uint8_t cuentaPlan = 1;
    uint8_t tieneDestino = 0;
    uint8_t tieneHalcon = 0;
    uint8_t tieneLobo = 0;
    uint8_t patrullando = 0;
    uint8_t cuentaHalcon = 1;
    int32_t esperaRuta = 1;
    int32_t cuentaPatrulla = 1;
    // cx | cz << 8, best first.
    std::vector<uint16_t> casillas;
    int32_t siguienteCasilla = 0;
};

class CTacticaExploracion3 : public CTacticaExploracion {
public:
    CTacticaExploracion3() = default;
    ~CTacticaExploracion3() override;

    // The explorers dropped, the grid ended, then the base.
    void End() override;
    // Gone troops dropped; the others stopped, with their first plans 6 calls apart. True.
    bool Start() override;
    // The grid's refresh, then each explorer's step; gone or dead troops are dropped.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_EXPLORACION; }
    // A live troop not yet an explorer and not standing on a barred cell joins; once started,
    // it plans at once.
    void AddTropa(int32_t idTropa, void* datos) override;
    // Forgotten by the grid too, with its falcon. Whether it was an explorer.
    bool QuitarTropa(int32_t idTropa) override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    bool TieneTropas() const override { return !exploradores.empty(); }
    // The exploring base, the explorers, the started and movement flags. The first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The base initialisation, no explorers, the grid from the attitude, free to move. 0, or
    // the base's error.
    int Init(CCerebroIA* nuevoCerebro);

    // The grid's parameters, as the exploring objective sets them by name.
    void PonerMaxTiempoVisible(int32_t valor) { rejilla.PonerMaxFrescura(valor); }
    void PonerFactorDistancia(float valor) { rejilla.PonerFactor(FACTOR_DISTANCIA, valor); }
    void PonerFactorDistOtros(float valor) { rejilla.PonerFactor(FACTOR_DIST_OTROS, valor); }
    void PonerFactorCuadrosLibres(float valor) {
        rejilla.PonerFactor(FACTOR_CUADROS_LIBRES, valor);
    }
    void PonerFactorEstructuras(float valor) { rejilla.PonerFactor(FACTOR_ESTRUCTURAS, valor); }
    void PonerFactorPueblos(float valor) { rejilla.PonerFactor(FACTOR_PUEBLOS, valor); }
    void PonerFactorVisibilidad(float valor) { rejilla.PonerFactor(FACTOR_VISIBILIDAD, valor); }
    void PonerFactorRandom(float valor) { rejilla.PonerFactor(FACTOR_RANDOM, valor); }
    void PonerFactorPosInicio(float valor) { rejilla.PonerFactor(FACTOR_POS_INICIO, valor); }
    void PonerFactorEnemigos(float valor) { rejilla.PonerFactor(FACTOR_ENEMIGOS, valor); }
    void PonerFactorVistaYa(float valor) { rejilla.PonerFactor(FACTOR_VISTA_YA, valor); }
    // While false the explorers only run from threats.
    void PonerPuedeMoverse(bool valor) { puedeMoverse = valor; }

    const std::vector<std::unique_ptr<TExploradorTactica>>& DarExploradores() const {
        return exploradores;
    }
    bool EstaIniciada() const { return iniciada; }
    bool DarPuedeMoverse() const { return puedeMoverse; }

private:
    void PasoExplorador(TExploradorTactica* e, CTropa* tropa);
    // Runs when the troop's region lies near enemies that see it. Whether it ran.
    bool ComprobarAmenazas(TExploradorTactica* e, CTropa* tropa);
    void PasoPlan(TExploradorTactica* e, CTropa* tropa);
    void PlanificarCasilla(TExploradorTactica* e, CTropa* tropa);
    // Orders the route to the point: the safe one, or with threats the flight ahead of them.
    bool Ir(TExploradorTactica* e, CTropa* tropa, const TVector2D& punto,
            const CLista<CTropa*>* amenazas = nullptr,
            TConjuntoRegiones* amenazadas = nullptr);
    // Region route points from the start to the point keeping out of the regions near known
    // enemies, the first point the start. False when no way is found.
    bool RutaSegura(const CTropa* tropa, const TVector2D& inicio, const TVector2D& punto,
                    CListaPuntos* ruta) const;
    bool RutaHuida(TExploradorTactica* e, const CTropa* tropa, const TVector2D& destino,
                   const CLista<CTropa*>& amenazas, TConjuntoRegiones* amenazadas,
                   CListaPuntos* ruta) const;
    // The cells of the enemies near the troop: those its side sees and those its brain
    // remembers.
    void CasillasEnemigas(const CTropa* tropa, CLista<TVector2D>* casillas) const;
    void Desviar(TExploradorTactica* e, CTropa* tropa);
    void RenovarRuta(TExploradorTactica* e, CTropa* tropa);
    void PasoPatrulla(TExploradorTactica* e, CTropa* tropa);
    // The allied village point least contested and not near an ally's destination; false when
    // none.
    bool ElegirPuntoPatrulla(const CTropa* tropa, TVector2D* punto) const;
    // Where the allied troops other than this one head, by cell.
    std::vector<TVector2D> DestinosAliados(const CTropa* tropa) const;
    void PasoHalcon(TExploradorTactica* e, CTropa* tropa);
    void PasoLobo(CTropa* tropa);
    // The grid follows the troop along its pending waypoints.
    void Seguir(const CTropa* tropa);
    CPlanificadorRegiones* Planificador(const CTropa* tropa) const;
    size_t BuscarIndice(int32_t idTropa) const;
    void Olvidar(const TExploradorTactica& e);
    void BuscarHabilidades();
    [[nodiscard]] int SerializarExploradores(CArchivo* archivo);
    [[nodiscard]] static int SerializarExplorador(CArchivo* archivo, TExploradorTactica* e);

    std::vector<std::unique_ptr<TExploradorTactica>> exploradores;
    bool iniciada = false;
    bool puedeMoverse = true;
    const TDefHabilidad* halcon = nullptr;
    const TDefHabilidad* lobo = nullptr;
};
