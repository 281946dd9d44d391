// Objectives made by type for loading and by name for scripts, with each kind's checks.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoBusquedaYCaza.h"
#include "ai/objectives/ObjetivoDefenderPosicion.h"
#include "ai/objectives/ObjetivoDefensaFortaleza.h"
#include "ai/objectives/ObjetivoExploracion.h"
#include "ai/objectives/ObjetivoOleadasFortaleza.h"
#include "ai/tactics/ParametrosIA.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Tropa.h"

namespace {

// Text and numbers reach the creators as script values. Lookups by name, such as villages, troops
// or fortresses, therefore start from a string built here.
CValorScript Texto(const std::string& texto) {
    CValorScript valor;
    valor.PonerTexto(texto.c_str());
    return valor;
}

// Script numbers are floats here, even where a creator wants a whole number. That is why the tests
// can pass 2.9 as a fortress number or as a wait in seconds.
CValorScript Real(float numero) {
    CValorScript valor;
    valor.PonerFloat(numero);
    return valor;
}

class CreacionObjetivosTest : public ObjetivosPrueba {
protected:
    // The objectives go before the strategy that made them.
    void TearDown() override {
        // Members are destroyed only after TearDown has run, so without this clear the objectives
        // would still be alive while the base fixture takes down its world and strategy.
        creados.clear();
        ObjetivosPrueba::TearDown();
    }
    // The objective the values name, or null with the message kept.
    CObjetivo* CrearObjetivo(std::vector<CValorScript> valores) {
        // Emptied before each call, so that a text left by an earlier refusal cannot satisfy a
        // later check.
        mensaje[0] = '\0';
        CObjetivo* objetivo = CrearObjetivoPorNombre(&mundo, estrategia, valores.data(),
                                                     int(valores.size()), mensaje, sizeof mensaje);
        // The fixture owns the result, so the raw pointer returned stays valid until TearDown. A
        // refused creation stores a null, which does no harm, and growth of the vector moves the
        // owners but not the objectives.
        creados.emplace_back(objetivo);
        return objetivo;
    }
    // The same for a kind made as its own class: null when another class came.
    template <class T>
    T* CrearComo(std::vector<CValorScript> valores) {
        mensaje[0] = '\0';
        CObjetivo* objetivo = CrearObjetivoPorNombre(&mundo, estrategia, valores.data(),
                                                     int(valores.size()), mensaje, sizeof mensaje);
        // Owned through the base class before the cast, so an objective of an unexpected class is
        // still deleted although the caller receives null.
        creados.emplace_back(objetivo);
        return dynamic_cast<T*>(objetivo);
    }
    // A fortress of the logic map, numbered in the order they are added.
    void AnyadirFortaleza(const char* nombre) {
        auto* fortaleza = new CFortaleza;
        CMapaLogico& mapa = mundo.DarMapa();
        // The number is the count before insertion, so it equals the place the fortress takes: the
        // first gets 0, the second 1.
        fortaleza->Init(&mapa, mapa.DarFortalezas().DarNumElementos(), CrearVector2D(1.0f, 1.0f),
                        CrearVector2D(5.0f, 5.0f));
        ASSERT_EQ(fortaleza->PonerNombre(nombre, int(std::strlen(nombre))), 0);
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    }

    // Must stay an array: the calls pass sizeof mensaje as the capacity, which for a pointer would
    // be the size of the pointer.
    char mensaje[kLongitudMensajeIA] = "";
    std::vector<std::unique_ptr<CObjetivo>> creados;
};

TEST_F(CreacionObjetivosTest, TypesHaveTheirNamesAndAnEmptyObjectiveForLoading) {
    // Kinds 0 and 24 have names, while 25 and -1 fall on either side and get the fallback text
    // instead of null.
    const struct {
        int32_t tipo;
        const char* nombre;
    } casos[] = {
        {0, "ConquistaPueblo2"}, {2, "AtacarZona2"},      {14, "Apoyo"},
        {19, "HuidaYRefuerzo"},  {24, "OleadasFortaleza"}, {25, "Objetivo Desconocido"},
        {-1, "Objetivo Desconocido"},
    };
    for (const auto& caso : casos) {
        EXPECT_STREQ(NombreTipoObjetivo(caso.tipo), caso.nombre) << caso.tipo;
    }
    // Every number below kNumTiposObjetivo must give an object that reports that same type and is
    // not active yet. The unique_ptr takes ownership, so each one is deleted before the next is
    // made.
    for (int32_t tipo = 0; tipo < kNumTiposObjetivo; tipo++) {
        std::unique_ptr<CObjetivo> objetivo(CrearObjetivoPorTipo(tipo));
        ASSERT_NE(objetivo, nullptr) << tipo;
        EXPECT_EQ(objetivo->GetTipo(), tipo);
        EXPECT_FALSE(objetivo->EstaActivo()) << tipo;
    }
    // One past the last kind and one below the first: both ends of the range are checked, and
    // neither yields an object.
    EXPECT_EQ(CrearObjetivoPorTipo(kNumTiposObjetivo), nullptr);
    EXPECT_EQ(CrearObjetivoPorTipo(-1), nullptr);
}

TEST_F(CreacionObjetivosTest, EachKindGivesTheConstantAnswersOfItsClass) {
    const struct {
        int32_t tipo;
        bool asentado;
    } casos[] = {
        {OBJETIVO_CONQUISTA_PUEBLO2, false}, {OBJETIVO_ATACAR_ZONA2, false},
        {OBJETIVO_REFUERZO, false},          {OBJETIVO_DEFENSA_FORTALEZA, false},
        {OBJETIVO_APOYO, false},             {OBJETIVO_EXPLORACION, true},
        {OBJETIVO_RETIRADA, true},           {OBJETIVO_OLEADAS_FORTALEZA, true},
    };
    for (const auto& caso : casos) {
        // Made started, with the brain, unlike the empty objects of the previous test.
        std::unique_ptr<CObjetivo> objetivo(CrearObjetivoIniciado(caso.tipo, &Cerebro()));
        EXPECT_EQ(objetivo->EstaAsentado(), caso.asentado) << caso.tipo;
    }
    std::unique_ptr<CObjetivo> exploracion(CrearObjetivoIniciado(OBJETIVO_EXPLORACION, &Cerebro()));
    // Aborting must not make it report an end either, so HaTerminado cannot be used to tell that
    // an exploration was aborted.
    exploracion->Abortar();
    EXPECT_FALSE(exploracion->HaTerminado()) << "an exploration never finishes";

    const int32_t tropa = NuevaTropa(roma, 5.0f, 5.0f)->DarHandle();
    std::unique_ptr<CObjetivo> defensa(
        CrearObjetivoIniciado(OBJETIVO_DEFENSA_SEMI_COORDINADA, &Cerebro()));
    defensa->AnyadirTropa(tropa, nullptr);
    // With the retention wait at zero, the refusal below cannot be put down to a wait still
    // running; it is the answer of this kind of defence.
    defensa->PonerEsperaRetencion(0);
    EXPECT_FALSE(defensa->PuedeCederTropa(tropa, nullptr));
}

TEST_F(CreacionObjetivosTest, KindsAreNamedWithoutRegardToCaseAndOnlyThe22ThatHaveACreator) {
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(20.0f, 20.0f));
    ASSERT_NE(pueblo, nullptr);
    // The creation below finds the village only through this name, so it is registered first.
    mundo.RegistrarNombreEnte(pueblo, "Alesia");
    Cerebro().DarMemoria()->Init(&mundo, Cerebro().DarCivilizacion());

    // Reading the next id does not use it up: the objective made afterwards must carry this same
    // number.
    const int32_t siguiente = SiguienteIdObjetivo();
    CObjetivo* conquista = CrearObjetivo({Texto("conquistapueblo2"), Texto("Alesia")});
    ASSERT_NE(conquista, nullptr) << mensaje;
    EXPECT_EQ(conquista->GetTipo(), OBJETIVO_CONQUISTA_PUEBLO2);
    EXPECT_EQ(conquista->DarIdPueblo(), pueblo->DarHandle());
    EXPECT_TRUE(conquista->DarCreadoPorScript());
    EXPECT_EQ(conquista->DarId(), siguiente);
    // The creator hands out an id but leaves registration to its caller. The brain does not know
    // the objective, so the fixture can own and delete it.
    EXPECT_EQ(Cerebro().BuscarObjetivo(conquista->DarId()), nullptr) << "not registered";

    // These three have a type name, as the first test shows, but no creator by name. They are
    // refused like an invented word, and the message repeats the name as it was written.
    for (const char* nombre : {"AtacarZona2", "Apoyo", "HuidaYRefuerzo"}) {
        EXPECT_EQ(CrearObjetivo({Texto(nombre)}), nullptr);
        EXPECT_EQ(std::string(mensaje), "Objetivo [" + std::string(nombre) + "] desconocido!!");
    }
    EXPECT_EQ(CrearObjetivo({}), nullptr);
    EXPECT_STREQ(mensaje, "Hacen falta el nombre del objetivo");

    // A kind name as long as a script string: the message is cut to the caller's text.
    EXPECT_EQ(CrearObjetivo({Texto(std::string(2000, 'x'))}), nullptr);
    // One character less than the capacity, since the last place holds the terminator. The front
    // of the message survives and the tail is dropped: the first 11 characters are "Objetivo ["
    // and one x.
    EXPECT_EQ(std::string(mensaje).size(), kLongitudMensajeIA - 1);
    EXPECT_EQ(std::string(mensaje).substr(0, 11), "Objetivo [x");
}

TEST_F(CreacionObjetivosTest, PointsGoIntoTheMapAndFortressNumbersAreTruncated) {
    // The map needs its size before a point can be brought inside it. Below, x = -5 becomes 0 and
    // z = 300 becomes 63.
    ASSERT_EQ(mundo.DarMapa().Init(&mundo, prueba::kLadoMapaPueblos, prueba::kLadoMapaPueblos), 0);
    auto* defensa = CrearComo<CObjetivoDefenderPosicion>(
        {Texto("DefenderPosicion"), Real(-5.0f), Real(300.0f)});
    ASSERT_NE(defensa, nullptr);
    // Asserted before the next line follows the head of the list of places, where the single point
    // is kept.
    ASSERT_TRUE(defensa->DarTactica()->EsPuntoUnico());
    const TVector2D punto = defensa->DarTactica()->DarPlazas().DarCabeza()->elemento.punto;
    EXPECT_EQ(punto.x, 0.0f);
    EXPECT_EQ(punto.z, 63.0f);
    // One coordinate is not a point. The objective is still made, but its tactic has no single
    // point.
    auto* sinPunto = CrearComo<CObjetivoDefenderPosicion>({Texto("DefenderPosicion"), Real(4.0f)});
    ASSERT_NE(sinPunto, nullptr);
    EXPECT_FALSE(sinPunto->DarTactica()->EsPuntoUnico());

    // Added in this order, Norte is fortress 0, Sur 1 and Este 2; the numbers expected below
    // depend on it.
    for (const char* nombre : {"Norte", "Sur", "Este"}) {
        AnyadirFortaleza(nombre);
    }
    // 2.9 addresses fortress 2, which exists but has nothing to assault.
    EXPECT_EQ(CrearObjetivo({Texto("AtaqueFortaleza"), Real(2.9f)}), nullptr);
    EXPECT_STREQ(mensaje, "AtaqueFortaleza: Hubo un error al crear el objetivo");
    // With three fortresses, 3 is the first number that does not exist. The message differs from
    // the one for 2.9, which passed the existence check as 2 and failed later.
    EXPECT_EQ(CrearObjetivo({Texto("AtaqueFortaleza"), Real(3.0f)}), nullptr);
    EXPECT_STREQ(mensaje, "AtaqueFortaleza: La fortaleza [3] no existe");

    auto* defensaFortaleza =
        CrearComo<CObjetivoDefensaFortaleza>({Texto("DefensaFortaleza"), Texto("SUR")});
    ASSERT_NE(defensaFortaleza, nullptr);
    // "SUR" finds "Sur": fortress names are matched without regard to case.
    EXPECT_EQ(defensaFortaleza->DarIndiceFortaleza(), 1);
    auto* primera = CrearComo<CObjetivoDefensaFortaleza>({Texto("DefensaFortaleza"), Texto("Oeste")});
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->DarIndiceFortaleza(), 0) << "an unknown name takes the first fortress";
    auto* oleadas = CrearComo<CObjetivoOleadasFortaleza>({Texto("OleadasFortaleza"), Texto("este")});
    ASSERT_NE(oleadas, nullptr);
    EXPECT_EQ(oleadas->DarFortaleza(), 2);
    EXPECT_EQ(oleadas->DarRetardoMin(), 0);
    // The waits are whole seconds in steps, and count only when both are given.
    auto* esperas = CrearComo<CObjetivoOleadasFortaleza>(
        {Texto("OleadasFortaleza"), Texto("Norte"), Real(2.9f), Real(4.0f)});
    ASSERT_NE(esperas, nullptr);
    // The fraction is dropped before the conversion, at 15 steps a second: 2.9 becomes 2 seconds
    // and 30 steps, not 43, and 4 seconds become 60.
    EXPECT_EQ(esperas->DarRetardoMin(), 30);
    EXPECT_EQ(esperas->DarRetardoMax(), 60);
    auto* media = CrearComo<CObjetivoOleadasFortaleza>(
        {Texto("OleadasFortaleza"), Texto("Norte"), Real(2.9f)});
    ASSERT_NE(media, nullptr);
    // The lone 2.9 is ignored rather than taken as a minimum of 30 steps.
    EXPECT_EQ(media->DarRetardoMin(), 0);
}

TEST_F(CreacionObjetivosTest, EachCreatorChecksItsValuesWithItsOwnMessage) {
    NuevaTropa(roma, 5.0f, 5.0f);
    // Texts are compared character by character, prefixes included. A number given as text is
    // refused, not converted, as "3" and "2" show. "Norte" fails here because this test adds no
    // fortress, so there is no first one to fall back on.
    const struct {
        std::vector<CValorScript> valores;
        const char* mensaje;
    } casos[] = {
        {{Texto("ConquistaPueblo2")}, "ConquistaPueblo2: Falta el nombre del pueblo"},
        {{Texto("ConquistaPueblo2"), Texto("Roma")}, "ConquistaPueblo2: El pueblo [Roma] no existe"},
        {{Texto("AsaltarCampamento"), Texto("")},
         "ObjetivoAsaltarCampamento: El pueblo [] no existe"},
        {{Texto("Refuerzo")}, "ObjetivoRefuerzo: Falta el parametro objetivo a reforzar"},
        {{Texto("Refuerzo"), Real(1.0f)}, "ObjtetivoRefuerzo: Falta el objetivo a reforzar"},
        {{Texto("AtaquePeriodico"), Texto("a"), Texto("b"), Real(1.0f)},
         "AtaquePeriodico: Faltan parametros"},
        {{Texto("DefensaFortaleza"), Texto("Norte")},
         "CrearTacticaDefensaFortaleza: La fortaleza Norte no existe"},
        {{Texto("AtaqueFortaleza")}, "AtaqueFortaleza: Faltan parametros"},
        {{Texto("PatrullaOleadasPeriodicas"), Real(1.0f), Real(2.0f), Texto("3"), Real(4.0f)},
         "Error en los parametros"},
        {{Texto("AtacarVariosFrentes"), Real(1.0f)}, "Error en los parametros"},
        {{Texto("AtacarVariosFrentes"), Texto("Nadie")}, "La tropa no existe"},
        {{Texto("PuentesRhin"), Texto("Nada")},
         "La estructura [Nada] no existe o no es un puente ni un andamio"},
        {{Texto("HuidaLista"), Texto("Nada"), Texto("Nadie")},
         "La estructura pasada como parametro no existe o no es un pueblo"},
        {{Texto("MostrarRuta"), Texto("Camino"), Texto("Roma")}, "La ruta [Camino] no existe"},
        {{Texto("MostrarRutaCarros"), Texto("Vandalos")}, "La civilizacion [Vandalos] no existe"},
        {{Texto("AtacarPunto"), Real(1.0f), Texto("2")}, "Error en los parametros"},
        {{Texto("AtacarPuntoPorRuta")}, "Error en los parametros"},
        {{Texto("OleadasFortaleza"), Texto("Norte")},
         "OleadasFortaleza: La fortaleza [Norte] no existe"},
    };
    // Read once before the whole table of refusals, so a single id used up by any row would show
    // at the end.
    const int32_t siguiente = SiguienteIdObjetivo();
    for (const auto& caso : casos) {
        EXPECT_EQ(CrearObjetivo(caso.valores), nullptr) << caso.mensaje;
        EXPECT_STREQ(mensaje, caso.mensaje);
    }
    EXPECT_EQ(SiguienteIdObjetivo(), siguiente) << "no id taken by a refused creation";

    // Names that find nothing are skipped: the hunt starts with no troop.
    auto* caza =
        CrearComo<CObjetivoBusquedaYCaza>({Texto("BusquedaYCaza"), Texto("Nadie"), Real(2.0f)});
    // The same unknown name makes AtacarVariosFrentes refuse in the table above; here the
    // objective is made with an empty list.
    ASSERT_NE(caza, nullptr);
    EXPECT_EQ(caza->DarObjetivos().DarNumElementos(), 0);
    const std::vector<CValorScript> carros = {Texto("MostrarRutaCarros"), Texto("Roma")};
    creados.emplace_back(CrearObjetivoPorNombre(&mundo, estrategia, carros.data(),
                                                int(carros.size()), mensaje, sizeof mensaje));
    EXPECT_NE(creados.back(), nullptr);
    // Only the exact word makes the settled exploration.
    const auto* acomodada =
        CrearComo<CObjetivoExploracion>({Texto("Exploracion"), Texto("Acomodada")});
    ASSERT_NE(acomodada, nullptr);
    EXPECT_TRUE(acomodada->EsAcomodada());
    // Unlike kind and fortress names, this word is compared with its case. The lower-case form is
    // no error: it gives an ordinary exploration.
    const auto* libre = CrearComo<CObjetivoExploracion>({Texto("Exploracion"), Texto("acomodada")});
    ASSERT_NE(libre, nullptr);
    EXPECT_FALSE(libre->EsAcomodada());
}

TEST_F(CreacionObjetivosTest, TheFortressWavesRecordKeepsWhatItsCreatorLookedUp) {
    std::unique_ptr<CObjetivo> hecho(
        CrearObjetivoIniciado(OBJETIVO_OLEADAS_FORTALEZA, &Cerebro()));
    // Only a view for the calls of this class; hecho keeps the ownership.
    auto* oleadas = dynamic_cast<CObjetivoOleadasFortaleza*>(hecho.get());
    ASSERT_NE(oleadas, nullptr);
    oleadas->PonerCreadoPorScript(true);
    EXPECT_EQ(oleadas->DarFortaleza(), 0) << "the map's first fortress";
    const prueba::TBytesArchivo bytes = Guardar(oleadas);

    // Loading takes two steps: an empty objective is made from the type number, then the saved
    // bytes fill it.
    std::unique_ptr<CObjetivo> leido(CrearObjetivoPorTipo(OBJETIVO_OLEADAS_FORTALEZA));
    ASSERT_EQ(Cargar(leido.get(), bytes), 0);
    auto* cargado = dynamic_cast<CObjetivoOleadasFortaleza*>(leido.get());
    ASSERT_NE(cargado, nullptr);
    EXPECT_EQ(cargado->DarFortaleza(), 0);
    EXPECT_TRUE(cargado->DarCreadoPorScript());
    // Saving the loaded objective again must give the same bytes, which also covers saved fields
    // that have no check of their own here.
    EXPECT_EQ(Guardar(cargado), bytes);
}

}  // namespace
