// The camp assault objective: its script keywords, where waiting troops are held, how a wave is
// chosen (power, approach kind, forced special troops, groups), the first wave in Preparar and
// later ones each period, the taken camp registered for training, the conquest removed with it,
// and its record.
#include "ai/objectives/ObjetivoAsaltarCampamento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "base/Geometria.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "structures/Guarnicion.h"
#include "tests/ai/BatallonPrueba.h"
#include "map/GestorCaminos.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/map/ContextoGrabador.h"

namespace {

constexpr TVector2D kCampamentoAsalto{20.0f, 20.0f};

class ObjetivoAsaltarCampamentoTest : public ObjetivosPrueba {
protected:
    void SetUp() override {
        ObjetivosPrueba::SetUp();
        campamento = prueba::AnyadirPueblo(&mundo, kCampamentoAsalto);
        ASSERT_NE(campamento, nullptr);
        campamento->PonerHabitantes(70);
        campamento->PonerVista(roma->DarJugador(), kEstructuraVista, campamento->DarVida());
        campamento->ActualizarVistaJugador(roma->DarJugador());
        ASSERT_EQ(mundo.DarGestorCaminos().Init(&mundo.DarMapa()), 0);
        ASSERT_NE(mundo.DarDatosIA(), nullptr);
        ASSERT_EQ(mundo.DarDatosIA()->Init(&mundo, ""), 0);
        registro = prueba::RegistroIAVacio(&mundo, campamento);
        ASSERT_NE(registro, nullptr);
        // One approach point any troop can take, west of the camp.
        registro->puntos[0].push_back({14, 20});
        Cerebro().DarMemoria()->Init(&mundo, roma);
        ASSERT_NE(Cerebro().DarMemoria()->DarElemento(campamento->DarHandle()), nullptr);
    }

    // A camp assault on the strategy, listed and registered (the strategy frees it).
    CObjetivoAsaltarCampamento* Asalto(const char* grupo = nullptr) {
        auto* asalto = new CObjetivoAsaltarCampamento;
        EXPECT_EQ(asalto->Init(campamento->DarHandle(), grupo, &Cerebro()), 0);
        estrategia->AnyadirObjetivo(asalto, true);
        return asalto;
    }
    // A Roman troop of n soldiers (power 100 each) at (x, z).
    CTropa* Romana(float x, float z, int32_t n = 1, const char* tipo = "SOLDADO") {
        return NuevaTropa(roma, x, z, n, tipo);
    }
    static int Poner(CObjetivo* objetivo, std::initializer_list<TArgumento> argumentos,
                     std::string* mensaje = nullptr) {
        const std::vector<CValorScript> valores = Valores(argumentos);
        char texto[128] = {};
        const int resultado =
            objetivo->SetParam(valores.data(), int(valores.size()), texto, sizeof(texto));
        if (mensaje) *mensaje = texto;
        return resultado;
    }
    // Steps the objective until its tick counter reaches the tick.
    static void HastaTick(CObjetivo* objetivo, int32_t tick) {
        while (objetivo->DarTicks() < tick) {
            objetivo->Update();
        }
    }
    static std::vector<int32_t> Handles(std::initializer_list<const CTropa*> tropas) {
        std::vector<int32_t> handles;
        for (const CTropa* tropa : tropas) handles.push_back(tropa->DarHandle());
        return handles;
    }

    CPueblo* campamento = nullptr;
    TDatosIAPueblo* registro = nullptr;
};

TEST_F(ObjetivoAsaltarCampamentoTest, InitReadsTheCampAndStartsWithTheDefaults) {
    CObjetivoAsaltarCampamento* asalto = Asalto("Vanguardia");
    EXPECT_EQ(asalto->GetTipo(), OBJETIVO_ASALTAR_CAMPAMENTO);
    EXPECT_EQ(asalto->DarEstadoAsalto(), E_ASALTO_INIT);
    EXPECT_EQ(asalto->DarIdSubObjetivo(), -1);
    EXPECT_EQ(asalto->DarNumeroOleada(), 1);
    EXPECT_EQ(asalto->DarPeriodoOleada(), 1000);
    EXPECT_EQ(asalto->DarPotenciaOleada(), 5000);
    EXPECT_STREQ(asalto->DarNombreGrupo(), "Vanguardia");
    TVector2D punto{};
    asalto->GetPosicion(&punto);
    EXPECT_EQ(punto.x, kCampamentoAsalto.x);
    EXPECT_EQ(punto.z, kCampamentoAsalto.z);
    EXPECT_TRUE(asalto->EstaAsentado());
    EXPECT_EQ(asalto->PotenciaDeseada(), 0);

    CObjetivoAsaltarCampamento sinCampamento;
    ASSERT_EQ(sinCampamento.Init(-5, nullptr, &Cerebro()), 0);
    sinCampamento.GetPosicion(&punto);
    EXPECT_EQ(punto.x, 0.0f);
    EXPECT_EQ(punto.z, 0.0f);
    EXPECT_STREQ(sinCampamento.DarNombreGrupo(), "");

    EXPECT_STREQ(NombreEstadoAsalto(2), "E_CAMPAMENTO_CONQUISTADO");
    EXPECT_STREQ(NombreEstadoAsalto(3), "DESCONOCIDO");
}

TEST_F(ObjetivoAsaltarCampamentoTest, TheScriptCreatorMakesItOnTheNamedCampWithItsGroup) {
    campamento->PonerNombre("Campamento");
    const std::vector<CValorScript> valores =
        Valores({"AsaltarCampamento", "Campamento", "Vanguardia"});
    char mensaje[128] = {};
    CObjetivo* objetivo = CrearObjetivoPorNombre(&mundo, estrategia, valores.data(),
                                                 int(valores.size()), mensaje, sizeof(mensaje));
    ASSERT_NE(objetivo, nullptr) << mensaje;
    auto* asalto = dynamic_cast<CObjetivoAsaltarCampamento*>(objetivo);
    ASSERT_NE(asalto, nullptr);
    EXPECT_EQ(asalto->DarIdCampamento(), campamento->DarHandle());
    EXPECT_STREQ(asalto->DarNombreGrupo(), "Vanguardia");
    EXPECT_TRUE(asalto->DarCreadoPorScript());
    delete objetivo;

    CObjetivo* vacio = CrearObjetivoPorTipo(OBJETIVO_ASALTAR_CAMPAMENTO);
    EXPECT_NE(dynamic_cast<CObjetivoAsaltarCampamento*>(vacio), nullptr);
    delete vacio;
}

TEST_F(ObjetivoAsaltarCampamentoTest, NumericKeywordsConvertAndFallBackToTheirDefaults) {
    const struct {
        const char* clave;
        float valor;
        int32_t periodo;
        int32_t potencia;
    } casos[] = {
        {"TiempoParaAtaque", 0.05f, 1000, 5000},  // 0.75 ticks truncate to 0
        {"TiempoParaAtaque", 2.0f, 30, 5000},
        {"tiempoparaataque", 10.0f, 150, 5000},
        {"PotenciaAtaque", 0.5f, 1000, 5000},
        {"PotenciaAtaque", 2500.9f, 1000, 2500},
        {"POTENCIAATAQUE", -3.0f, 1000, 5000},
    };
    for (const auto& caso : casos) {
        CObjetivoAsaltarCampamento* asalto = Asalto();
        EXPECT_EQ(Poner(asalto, {"PotenciaAtaque", 7.0f}), 0);
        EXPECT_EQ(Poner(asalto, {"TiempoParaAtaque", 3.0f}), 0);
        EXPECT_EQ(Poner(asalto, {caso.clave, caso.valor}), 0);
        const bool esTiempo = strcasecmp(caso.clave, "TiempoParaAtaque") == 0;
        EXPECT_EQ(asalto->DarPeriodoOleada(), esTiempo ? caso.periodo : 45)
            << caso.clave << " " << caso.valor;
        EXPECT_EQ(asalto->DarPotenciaOleada(), esTiempo ? 7 : caso.potencia)
            << caso.clave << " " << caso.valor;
        // A value of the wrong type is ignored.
        EXPECT_EQ(Poner(asalto, {caso.clave, "5"}), 0);
        EXPECT_EQ(asalto->DarPeriodoOleada(), esTiempo ? caso.periodo : 45);
    }
}

TEST_F(ObjetivoAsaltarCampamentoTest, KeywordErrorsAnswerWithTheirMessages) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    const struct {
        std::vector<CValorScript> valores;
        int resultado;
        const char* mensaje;
    } casos[] = {
        {Valores({"Desconocida", 1.0f}), 1, "Parametro especificado no reconocido"},
        {Valores({"TiempoParaAtaque"}), 1, "Parametro especificado no reconocido"},
        {Valores({"PonPuntoPosibleRuta"}), 1, "Parametro especificado no reconocido"},
        // The base's keywords are not taken.
        {Valores({"PuedeRetirarse", false}), 1, "Parametro especificado no reconocido"},
        // The last three keywords are compared exactly.
        {Valores({"mantenerdefensivo", true}), 1, "Parametro especificado no reconocido"},
        {Valores({"MantenerDefensivo"}), 1, "Parametros Incorrectos"},
        {Valores({"MantenerDefensivo", 1.0f}), 1, "Parametros Incorrectos"},
        {Valores({"PuedePedirRefuerzos"}), 0, ""},
        {Valores({"FuerzaTropasASeleccionar", "MEDICO"}), 1, "Parametros Incorrectos"},
        {Valores({"FuerzaTropasASeleccionar", "BRUJO", 2.0f}), 1, "Parametros Incorrectos"},
        {Valores({"FuerzaTropasASeleccionar", "medico", 2.0f}), 1, "Parametros Incorrectos"},
        {Valores({"FuerzaTropasASeleccionar", 2.0f}), 1, "Parametros Incorrectos"},
    };
    for (const auto& caso : casos) {
        char mensaje[128] = {};
        EXPECT_EQ(asalto->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                   sizeof(mensaje)),
                  caso.resultado)
            << caso.valores[0].DarTexto();
        EXPECT_STREQ(mensaje, caso.mensaje) << caso.valores[0].DarTexto();
    }
    EXPECT_TRUE(asalto->DarSeleccionesForzadas().empty());
}

TEST_F(ObjetivoAsaltarCampamentoTest, ForcedSelectionsKeepOneEntryPerWaveInOrder) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    EXPECT_EQ(Poner(asalto, {"FuerzaTropasASeleccionar", "MEDICO", 3.0f, 2.0f}), 0);
    EXPECT_EQ(Poner(asalto, {"FuerzaTropasASeleccionar", "CENTURION", 5.0f, 2.0f}), 0);
    std::string mensaje;
    // The waves before a value that is no number are kept.
    EXPECT_EQ(Poner(asalto, {"FuerzaTropasASeleccionar", "EXPLORADOR", 1.0f, "x", 4.0f},
                    &mensaje),
              1);
    EXPECT_EQ(mensaje, "Parametros Incorrectos");
    const std::vector<TSeleccionForzada>& forzadas = asalto->DarSeleccionesForzadas();
    ASSERT_EQ(forzadas.size(), 4u);
    const struct {
        int32_t oleada;
        bool medico, centurion, explorador;
    } esperadas[] = {{1, false, false, true},
                     {2, true, true, false},
                     {3, true, false, false},
                     {5, false, true, false}};
    for (size_t i = 0; i < forzadas.size(); ++i) {
        EXPECT_EQ(forzadas[i].oleada, esperadas[i].oleada) << i;
        EXPECT_EQ(forzadas[i].medico, esperadas[i].medico) << i;
        EXPECT_EQ(forzadas[i].centurion, esperadas[i].centurion) << i;
        EXPECT_EQ(forzadas[i].explorador, esperadas[i].explorador) << i;
    }
}

TEST_F(ObjetivoAsaltarCampamentoTest, RoutePointsZonesAndNamesFromTheScript) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    EXPECT_EQ(Poner(asalto, {"PonPuntoPosibleRuta", 3.7f, 8.2f}), 0);
    EXPECT_EQ(Poner(asalto, {"ponpuntoposibleruta", 10.0f, 11.9f}), 0);
    ASSERT_EQ(asalto->DarPuntosRuta().size(), 2u);
    EXPECT_EQ(asalto->DarPuntosRuta()[0].x, 3.5f);
    EXPECT_EQ(asalto->DarPuntosRuta()[0].z, 8.5f);
    // A point not stored changes nothing; a stored one goes by its cell.
    EXPECT_EQ(Poner(asalto, {"QuitaPuntoPosibleRuta", 4.0f, 8.0f}), 0);
    EXPECT_EQ(asalto->DarPuntosRuta().size(), 2u);
    EXPECT_EQ(Poner(asalto, {"QuitaPuntoPosibleRuta", 3.1f, 8.9f}), 0);
    ASSERT_EQ(asalto->DarPuntosRuta().size(), 1u);
    EXPECT_EQ(asalto->DarPuntosRuta()[0].x, 10.5f);

    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(0.0f, 0.0f),
                                                          CrearVector2D(10.0f, 10.0f), false,
                                                          &entrada),
              0);
    ASSERT_GT(PonerNombre(entrada->zona, "Patio"), 0);
    EXPECT_EQ(Poner(asalto, {"PonMiZonaLogica", "Nada"}), 0);
    EXPECT_EQ(asalto->DarZona(), nullptr);
    EXPECT_EQ(Poner(asalto, {"PonMiZonaLogica", "patio"}), 0);
    EXPECT_EQ(asalto->DarZona(), entrada->zona);

    EXPECT_EQ(Poner(asalto, {"NombreGrupoGenerado", "Refuerzos"}), 0);
    EXPECT_STREQ(asalto->DarNombreGrupoGenerado(), "Refuerzos");
    // A name without room for its end is refused, not cut; one that just fits is taken.
    const std::string largo(kTamNombreGrupoAsalto, 'G');
    std::string mensaje;
    EXPECT_EQ(Poner(asalto, {"NombreGrupoGenerado", largo.c_str()}, &mensaje), 1);
    EXPECT_NE(mensaje.find("demasiado largo"), std::string::npos) << mensaje;
    EXPECT_STREQ(asalto->DarNombreGrupoGenerado(), "Refuerzos");
    const std::string justo(kTamNombreGrupoAsalto - 1, 'G');
    EXPECT_EQ(Poner(asalto, {"NombreGrupoGenerado", justo.c_str()}), 0);
    EXPECT_EQ(asalto->DarNombreGrupoGenerado(), justo);
    EXPECT_EQ(Poner(asalto, {"PuedePedirRefuerzos", false}), 0);
    EXPECT_FALSE(asalto->DarPuedePedirRefuerzos());
}

TEST_F(ObjetivoAsaltarCampamentoTest, AGivenTroopWaitsWithAHoldingTacticWithinTenUnits) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    CTropa* primera = Romana(5.0f, 5.0f);
    ASSERT_TRUE(asalto->AnyadirTropa(primera->DarHandle(), nullptr));
    ASSERT_EQ(asalto->DarTacticasMantener().size(), 1u);
    const TVector2D punto = asalto->DarTacticasMantener()[0]->GetPosicion();
    CTropa* cerca = Romana(punto.x + 9.9f, punto.z);
    CTropa* lejos = Romana(punto.x, punto.z + 10.0f);
    ASSERT_GE(DistanciaPlano2(lejos->DarPosicion2D(), punto), 100.0f);
    ASSERT_TRUE(asalto->AnyadirTropa(cerca->DarHandle(), nullptr));
    ASSERT_TRUE(asalto->AnyadirTropa(lejos->DarHandle(), nullptr));
    const auto& tacticas = asalto->DarTacticasMantener();
    ASSERT_EQ(tacticas.size(), 2u);
    EXPECT_TRUE(tacticas[0]->ContieneTropa(cerca->DarHandle()));
    EXPECT_TRUE(tacticas[1]->ContieneTropa(lejos->DarHandle()));
    EXPECT_EQ(asalto->DarTropasMantenidas(), Handles({primera, cerca, lejos}));

    // Keeping defensive reaches every holding tactic at once.
    EXPECT_EQ(Poner(asalto, {"MantenerDefensivo", true}), 0);
    for (const auto& tactica : tacticas) EXPECT_TRUE(tactica->EsDefensivo());

    // Held troops are the free ones while attacking, at value 0.
    std::vector<TTropaLibreListada> libres;
    asalto->ListarTropasLibres(&libres);
    ASSERT_EQ(libres.size(), 3u);
    EXPECT_EQ(libres[1].tropa, cerca);
    EXPECT_EQ(libres[1].valor, 0.0f);

    asalto->QuitarTropa(cerca->DarHandle());
    EXPECT_FALSE(tacticas[0]->ContieneTropa(cerca->DarHandle()));
    EXPECT_EQ(asalto->DarTropasMantenidas(), Handles({primera, lejos}));

    // A troop trained for the objective joins the generated group, then waits like the others.
    EXPECT_EQ(Poner(asalto, {"NombreGrupoGenerado", "Nuevos"}), 0);
    CTropa* entrenada = Romana(punto.x + 1.0f, punto.z);
    asalto->RecibirTropa(entrenada->DarHandle());
    const TGrupoTropas* nuevos = mundo.DarDatosIA()->DarRegistroGrupos().BuscarGrupo("Nuevos");
    ASSERT_NE(nuevos, nullptr);
    EXPECT_NE(nuevos->tropas.Buscar(entrenada->DarHandle()), nullptr);
    EXPECT_TRUE(tacticas[0]->ContieneTropa(entrenada->DarHandle()));
}

TEST_F(ObjetivoAsaltarCampamentoTest, AWaveTakesTheNearestTroopsUpToItsPowerAndForcedSpecials) {
    PonerEnGrupo("CENTURION", "CENTURIA");
    CObjetivoAsaltarCampamento* asalto = Asalto();
    CTropa* cercana = Romana(18.0f, 20.0f, 2);
    CTropa* media = Romana(14.0f, 20.0f, 2);
    CTropa* lejana = Romana(8.0f, 20.0f, 2);
    CTropa* centurion = Romana(3.0f, 20.0f, 1, "CENTURIA");
    TSeleccionOleada seleccion;
    asalto->SeleccionarOleada(500, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    // With kind 1 both lists are alike; the walk stops once the power is reached.
    EXPECT_EQ(seleccion.todas, Handles({cercana, media}));
    EXPECT_EQ(seleccion.potenciaTodas, 800);
    EXPECT_EQ(seleccion.deTipo, seleccion.todas);

    // Sorted by distance to the route point when there is one.
    const TVector2D ruta = CrearVector2D(4.5f, 20.5f);
    asalto->SeleccionarOleada(100, APROXIMACION_CUALQUIERA, &ruta, &seleccion);
    EXPECT_EQ(seleccion.todas, Handles({centurion}));

    // Wave 1 takes a centurion too, without counting its power; one the walk chose is listed
    // once.
    EXPECT_EQ(Poner(asalto, {"FuerzaTropasASeleccionar", "CENTURION", 1.0f}), 0);
    asalto->SeleccionarOleada(500, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    EXPECT_EQ(seleccion.todas, Handles({cercana, media, centurion}));
    EXPECT_EQ(seleccion.potenciaTodas, 800);
    asalto->SeleccionarOleada(100, APROXIMACION_CUALQUIERA, &ruta, &seleccion);
    EXPECT_EQ(seleccion.todas, Handles({centurion}));
    (void)lejana;
}

TEST_F(ObjetivoAsaltarCampamentoTest, WavesAreLimitedToTheNamedGroupAndTheZone) {
    CObjetivoAsaltarCampamento* conGrupo = Asalto("Vanguardia");
    CTropa* dentro = Romana(5.0f, 5.0f, 2);
    CTropa* fuera = Romana(18.0f, 20.0f, 2);
    TSeleccionOleada seleccion;
    conGrupo->SeleccionarOleada(5000, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    EXPECT_TRUE(seleccion.todas.empty()) << "no group of that name: every wave is empty";
    mundo.DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(dentro, "Vanguardia");
    conGrupo->SeleccionarOleada(5000, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    EXPECT_EQ(seleccion.todas, Handles({dentro}));

    CObjetivoAsaltarCampamento* conZona = Asalto();
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(15.0f, 15.0f),
                                                          CrearVector2D(25.0f, 25.0f), false,
                                                          &entrada),
              0);
    ASSERT_GT(PonerNombre(entrada->zona, "Patio"), 0);
    EXPECT_EQ(Poner(conZona, {"PonMiZonaLogica", "Patio"}), 0);
    conZona->SeleccionarOleada(5000, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    EXPECT_EQ(seleccion.todas, Handles({fuera}));
}

TEST_F(ObjetivoAsaltarCampamentoTest, TheApproachKindIsDrawnAmongTheAccessesTheCampHas) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    // Without forest or shore accesses every draw settles for any troop.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(asalto->ElegirTipoAproximacion(), APROXIMACION_CUALQUIERA);
    }
    registro->ternas[1].push_back({13, 19, 13, 21, 13, 20, 0});
    bool bosque = false;
    for (int i = 0; i < 50; ++i) {
        const uint32_t tipo = asalto->ElegirTipoAproximacion();
        EXPECT_TRUE(tipo == APROXIMACION_CUALQUIERA || tipo == APROXIMACION_BOSQUE) << tipo;
        bosque = bosque || tipo == APROXIMACION_BOSQUE;
    }
    EXPECT_TRUE(bosque);
}

TEST_F(ObjetivoAsaltarCampamentoTest, TheFirstWaveGoesInPrepararAndLaterOnesEachPeriod) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    // Given as a script gives it: the troop manager books it for the assault first.
    CTropa* primera = Romana(5.0f, 20.0f, 4);
    Cerebro().DarGestorTropas()->AsignarTropa(primera->DarHandle(), asalto, false);
    ASSERT_TRUE(asalto->AnyadirTropa(primera->DarHandle(), nullptr));
    EXPECT_EQ(Poner(asalto, {"TiempoParaAtaque", 2.0f}), 0);
    EXPECT_EQ(Poner(asalto, {"PotenciaAtaque", 300.0f}), 0);
    asalto->Preparar();
    CObjetivoConquistaPueblo2* sub = asalto->DarSubObjetivo();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Cerebro().BuscarObjetivo(asalto->DarIdSubObjetivo()), sub);
    EXPECT_TRUE(sub->DarCreadoPorScript());
    EXPECT_FALSE(sub->PuedeRetirarse());
    // The held troop went in the first wave: the conquest leads it, the assault answers for it
    // and was not left empty, and so aborted, while the troop changed hands.
    EXPECT_TRUE(sub->ContieneTropa(primera->DarHandle()));
    EXPECT_EQ(asalto->DarTropas(), Handles({primera}));
    EXPECT_TRUE(asalto->DarTropasMantenidas().empty());
    EXPECT_FALSE(asalto->DarTacticasMantener()[0]->TieneTropas());
    EXPECT_EQ(Cerebro().DarGestorTropas()->DarObjetivoDeTropa(primera->DarHandle()), asalto);
    EXPECT_FALSE(asalto->HaTerminado());
    EXPECT_EQ(asalto->DarNumeroOleada(), 2);
    EXPECT_EQ(asalto->DarSiguienteOleada(), 30);

    asalto->Comenzar();
    EXPECT_EQ(asalto->DarEstadoAsalto(), E_ASALTO_ATACANDO);
    // This small world has no region planner for the troops, so the conquest refuses the
    // group: nothing is sent and the next wave comes one period later.
    CTropa* segunda = Romana(8.0f, 20.0f, 4);
    HastaTick(asalto, 31);
    EXPECT_FALSE(sub->ContieneTropa(segunda->DarHandle()));
    EXPECT_EQ(asalto->DarNumeroOleada(), 2);
    EXPECT_EQ(asalto->DarSiguienteOleada(), 60);
    EXPECT_EQ(asalto->DarEstadoAsalto(), E_ASALTO_ATACANDO);
}

TEST_F(ObjetivoAsaltarCampamentoTest, ATakenCampIsOwnedAndReinforcedEachPeriod) {
    // Three of our troops by the camp: its conquest holds it from the start.
    for (float dx : {-3.0f, 3.0f, 0.0f}) {
        Romana(kCampamentoAsalto.x + dx, kCampamentoAsalto.z + (dx == 0.0f ? 3.0f : 0.0f));
    }
    CObjetivoAsaltarCampamento* asalto = Asalto();
    EXPECT_EQ(Poner(asalto, {"TiempoParaAtaque", 2.0f}), 0);
    EXPECT_EQ(Poner(asalto, {"PotenciaAtaque", 300.0f}), 0);
    asalto->Preparar();
    asalto->Comenzar();
    CObjetivoConquistaPueblo2* sub = asalto->DarSubObjetivo();
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->EstaAsentado());
    asalto->Update();
    EXPECT_EQ(asalto->DarEstadoAsalto(), E_ASALTO_CAMPAMENTO_CONQUISTADO);
    ASSERT_NE(sub->DarTacticaGestion(), nullptr);
    EXPECT_EQ(sub->DarTacticaGestion()->DarValorDuenyo(), asalto->DarId());
    EXPECT_FALSE(Cerebro().DarGestorTropas()->EstaEstructuraRegistrada(campamento->DarHandle()))
        << "registered only when the garrison says so";

    // The reinforcement of the period: nearest the camp first, no wave counted.
    const int32_t numero = asalto->DarNumeroOleada();
    CTropa* lejos = Romana(2.0f, 2.0f, 4);
    CTropa* cerca = Romana(kCampamentoAsalto.x + 1.0f, kCampamentoAsalto.z + 1.0f, 4);
    HastaTick(asalto, 30);
    EXPECT_FALSE(sub->ContieneTropa(cerca->DarHandle()));
    asalto->Update();
    EXPECT_TRUE(sub->ContieneTropa(cerca->DarHandle()));
    EXPECT_FALSE(sub->ContieneTropa(lejos->DarHandle()));
    EXPECT_TRUE(asalto->TieneTropa(cerca->DarHandle()));
    EXPECT_EQ(asalto->DarNumeroOleada(), numero);
    EXPECT_EQ(asalto->DarSiguienteOleada(), 60);

    // Once taken, what the assault would give up is what its conquest would.
    std::vector<TTropaLibreListada> libres;
    std::vector<TTropaLibreListada> libresSub;
    asalto->ListarTropasLibres(&libres);
    sub->ListarTropasLibres(&libresSub);
    EXPECT_EQ(libres.size(), libresSub.size());
}

TEST_F(ObjetivoAsaltarCampamentoTest, TheConquestGoesWithTheAssaultOrItsStrategy) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    ASSERT_TRUE(asalto->AnyadirTropa(Romana(5.0f, 20.0f, 2)->DarHandle(), nullptr));
    asalto->Preparar();
    const int32_t idSub = asalto->DarIdSubObjetivo();
    ASSERT_NE(Cerebro().BuscarObjetivo(idSub), nullptr);
    estrategia->QuitarObjetivo(asalto);
    EXPECT_EQ(Cerebro().BuscarObjetivo(idSub), nullptr);
    EXPECT_FALSE(estrategia->TieneObjetivoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2));

    CObjetivoAsaltarCampamento* otro = Asalto();
    ASSERT_TRUE(otro->AnyadirTropa(Romana(8.0f, 20.0f, 2)->DarHandle(), nullptr));
    otro->Preparar();
    otro->Comenzar();
    // A conquest already gone leaves the assault waiting, and ending the strategy frees both.
    estrategia->QuitarObjetivo(otro->DarSubObjetivo());
    otro->Update();
    EXPECT_EQ(otro->DarEstadoAsalto(), E_ASALTO_ATACANDO);
    estrategia->End();
}

TEST_F(ObjetivoAsaltarCampamentoTest, ItsRecordSurvivesASaveAndLoadMidRun) {
    CObjetivoAsaltarCampamento* asalto = Asalto("Vanguardia");
    mundo.DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(Romana(5.0f, 20.0f, 2),
                                                              "Vanguardia");
    ASSERT_TRUE(asalto->AnyadirTropa(Romana(5.0f, 5.0f)->DarHandle(), nullptr));
    ASSERT_TRUE(asalto->AnyadirTropa(Romana(25.0f, 5.0f)->DarHandle(), nullptr));
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(CrearVector2D(0.0f, 0.0f),
                                                          CrearVector2D(30.0f, 30.0f), false,
                                                          &entrada),
              0);
    ASSERT_GT(PonerNombre(entrada->zona, "Todo"), 0);
    for (auto argumentos : {Valores({"PonMiZonaLogica", "Todo"}),
                            Valores({"PonPuntoPosibleRuta", 6.0f, 7.0f}),
                            Valores({"NombreGrupoGenerado", "Nuevos"}),
                            Valores({"MantenerDefensivo", true}),
                            Valores({"FuerzaTropasASeleccionar", "MEDICO", 2.0f, 4.0f}),
                            Valores({"FuerzaTropasASeleccionar", "EXPLORADOR", 4.0f})}) {
        char mensaje[128] = {};
        ASSERT_EQ(asalto->SetParam(argumentos.data(), int(argumentos.size()), mensaje,
                                   sizeof(mensaje)),
                  0)
            << mensaje;
    }
    asalto->Preparar();
    asalto->Comenzar();
    for (int i = 0; i < 5; ++i) asalto->Update();
    ASSERT_EQ(asalto->DarTacticasMantener().size(), 2u);

    const prueba::TBytesArchivo bytes = Guardar(asalto);
    CObjetivoAsaltarCampamento cargado;
    ASSERT_EQ(Cargar(&cargado, bytes), 0);
    EXPECT_EQ(Guardar(&cargado), bytes);
    EXPECT_EQ(cargado.DarZona(), entrada->zona);
    EXPECT_EQ(cargado.DarTacticasMantener().size(), 2u);
    EXPECT_EQ(cargado.DarSeleccionesForzadas().size(), 2u);
    EXPECT_EQ(cargado.DarSubObjetivo(), asalto->DarSubObjetivo());

    // Damaged records: a count beyond the bytes left fails and keeps nothing half-read. The
    // record ends with the forced selections' count and its two entries of 7 bytes.
    prueba::TBytesArchivo inflado = bytes;
    const size_t cuenta = inflado.size() - 4 - 14;
    ASSERT_EQ(inflado[cuenta], 2);
    inflado[cuenta] = 3;
    CObjetivoAsaltarCampamento inflada;
    EXPECT_EQ(Cargar(&inflada, inflado), 1);
    EXPECT_TRUE(inflada.DarSeleccionesForzadas().empty());
    EXPECT_TRUE(inflada.DarTacticasMantener().empty());
    for (size_t corte = bytes.size() / 2; corte + 1 < bytes.size(); corte += bytes.size() / 7) {
        prueba::TBytesArchivo cortado(bytes.begin(), bytes.begin() + std::ptrdiff_t(corte));
        CObjetivoAsaltarCampamento roto;
        EXPECT_NE(Cargar(&roto, cortado), 0) << corte;
        EXPECT_TRUE(roto.DarTacticasMantener().empty()) << corte;
        EXPECT_TRUE(roto.DarSeleccionesForzadas().empty()) << corte;
    }
}

}  // namespace

// --- on the sample definitions, where troops have region planners and camps garrisons ---

namespace {

constexpr float kXAsalto = 40.0f;
constexpr float kZAsalto = 40.0f;
constexpr uint32_t kVistaAsalto = kEstructuraVisibleAhora | kEstructuraVista;

class AsaltoCampamentoMuestraTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        campamento = new CPueblo;
        ASSERT_EQ(campamento->Init(CrearVector3(kXAsalto, 0.0f, kZAsalto), 0.0f,
                                   "PUEBLO_GALO", "Campamento", &mundo, -1, -1, -1, nullptr,
                                   "PUEBLO_GALO1"),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(campamento), 0);
        Ver(campamento);
        TDatosIAPueblo* registro = prueba::RegistroIAVacio(&mundo, campamento);
        ASSERT_NE(registro, nullptr);
        registro->puntos[0].push_back({30, 40});
        cerebro->DarMemoria()->Init(&mundo, roma);
        ASSERT_NE(cerebro->DarMemoria()->DarElemento(campamento->DarHandle()), nullptr);
    }

    void Ver(CEstructura* estructura) const {
        estructura->PonerVista(roma->DarJugador(), kVistaAsalto, estructura->DarVida());
    }
    CObjetivoAsaltarCampamento* Asalto() {
        auto* asalto = new CObjetivoAsaltarCampamento;
        EXPECT_EQ(asalto->Init(campamento->DarHandle(), nullptr, cerebro), 0);
        cerebro->DarEstrategia()->AnyadirObjetivo(asalto, true);
        char mensaje[128] = {};
        for (const auto& valores : {prueba::ValoresScript({"TiempoParaAtaque", 2.0f}),
                                    prueba::ValoresScript({"PotenciaAtaque", 100.0f})}) {
            EXPECT_EQ(asalto->SetParam(valores.data(), int(valores.size()), mensaje,
                                       sizeof(mensaje)),
                      0);
        }
        return asalto;
    }
    // The world and the camp's conquest step, then the assault.
    void Paso(CObjetivoAsaltarCampamento* asalto) {
        mundo.Actualizar();
        Ver(campamento);
        if (CEstructura* guarnicion = campamento->DarGuarnicion()) {
            Ver(guarnicion);
        }
        if (CObjetivoConquistaPueblo2* sub = asalto->DarSubObjetivo()) {
            sub->Update();
        }
        asalto->Update();
    }

    CPueblo* campamento = nullptr;
};

TEST_F(AsaltoCampamentoMuestraTest, LaterWavesJoinTheConquestAsNewGroupsEachPeriod) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    CTropa* primera = Romana(10.0f, 40.0f);
    ASSERT_TRUE(asalto->AnyadirTropa(primera->DarHandle(), nullptr));
    asalto->Preparar();
    asalto->Comenzar();
    CObjetivoConquistaPueblo2* sub = asalto->DarSubObjetivo();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->DarTacticasConquista().size(), 1u) << "the first wave's group";
    // A troop the troop manager never booked leaves its holding tactic too, listed once.
    EXPECT_TRUE(asalto->DarTropasMantenidas().empty());
    EXPECT_FALSE(asalto->DarTacticasMantener()[0]->TieneTropas());
    EXPECT_EQ(asalto->DarTropas(), std::vector<int32_t>{primera->DarHandle()});
    CTropa* segunda = Romana(10.0f, 30.0f);
    while (asalto->DarTicks() < 30) {
        Paso(asalto);
        EXPECT_FALSE(sub->ContieneTropa(segunda->DarHandle())) << asalto->DarTicks();
    }
    Paso(asalto);
    EXPECT_TRUE(sub->ContieneTropa(segunda->DarHandle()));
    EXPECT_EQ(sub->DarTacticasConquista().size(), 2u);
    EXPECT_EQ(asalto->DarNumeroOleada(), 3);
    EXPECT_EQ(asalto->DarSiguienteOleada(), 60);
    EXPECT_EQ(cerebro->DarGestorTropas()->DarObjetivoDeTropa(segunda->DarHandle()), asalto);
}

TEST_F(AsaltoCampamentoMuestraTest, TheTakenCampIsRegisteredForTrainingWhileOurTroopIsInside) {
    auto* guarnicion = new CGuarnicion;
    ASSERT_EQ(guarnicion->Init(CrearVector3(kXAsalto, 0.0f, kZAsalto + 10.0f), 0.0f,
                               "GUARNICION", "Guarnicion", &mundo, campamento, roma),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
    guarnicion->PonerCivilizacion(roma);
    campamento->PonerIdEnlazada(guarnicion->DarHandle());
    Ver(guarnicion);
    CTropa* dentro = Romana(kXAsalto - 4.0f, kZAsalto);
    CObjetivoAsaltarCampamento* asalto = Asalto();
    ASSERT_TRUE(asalto->AnyadirTropa(dentro->DarHandle(), nullptr));
    asalto->Preparar();
    asalto->Comenzar();
    CObjetivoConquistaPueblo2* sub = asalto->DarSubObjetivo();
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->EstaAsentado()) << "our garrison: the camp is held from the start";
    Paso(asalto);
    EXPECT_EQ(asalto->DarEstadoAsalto(), E_ASALTO_CAMPAMENTO_CONQUISTADO);
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    EXPECT_FALSE(gestor->EstaEstructuraRegistrada(campamento->DarHandle()));

    campamento->EntrarTropa(dentro->DarHandle());
    for (int i = 0; i < 5 && !gestor->EstaEstructuraRegistrada(campamento->DarHandle()); ++i) {
        Paso(asalto);
    }
    ASSERT_TRUE(gestor->EstaEstructuraRegistrada(campamento->DarHandle()));
    EXPECT_EQ(gestor->DarDuenyoEstructura(campamento->DarHandle()), asalto);

    campamento->EntrarTropa(-1);
    for (int i = 0; i < 5 && gestor->EstaEstructuraRegistrada(campamento->DarHandle()); ++i) {
        Paso(asalto);
    }
    EXPECT_FALSE(gestor->EstaEstructuraRegistrada(campamento->DarHandle()));
}

TEST_F(ObjetivoAsaltarCampamentoTest, TheDebugViewTurnsAnArrowAtEachRoutePointWithTheTicks) {
    CObjetivoAsaltarCampamento* asalto = Asalto();
    ASSERT_EQ(Poner(asalto, {"PonPuntoPosibleRuta", 3.7f, 8.2f}), 0);
    ASSERT_EQ(Poner(asalto, {"PonPuntoPosibleRuta", 10.0f, 11.9f}), 0);
    HastaTick(asalto, 450);
    CContextoGrabador contexto;
    asalto->DebugDraw(&contexto);
    asalto->DebugDraw(nullptr);
    const auto circulos = contexto.DeTipo(1);
    const auto puntas = contexto.DeTipo(3);
    ASSERT_EQ(circulos.size(), 2u);
    ASSERT_EQ(puntas.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const TVector2D& punto = asalto->DarPuntosRuta()[i];
        EXPECT_FLOAT_EQ(circulos[i].a.x, punto.x);
        EXPECT_FLOAT_EQ(circulos[i].b.x, 0.3f);
        // 450 ticks turn it by 90 degrees: the tip lies the radius back along +z.
        EXPECT_NEAR(puntas[i].b.x, punto.x, 1e-5f);
        EXPECT_NEAR(puntas[i].b.z, punto.z - 0.3f, 1e-5f);
    }
}

}  // namespace
