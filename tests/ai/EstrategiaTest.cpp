// The strategy base: script parameters, creation by type and by name, help and refusal points,
// the step over its objectives and the strategy record.
#include "ai/strategies/Estrategia.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoRetirada.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/EstrategiaBrovin.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/strategies/EstrategiaFendri.h"
#include "ai/strategies/EstrategiaPlayer.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "ai/strategies/EstrategiaScript.h"
#include "ai/strategies/ParejaBandos.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// Each test starts with an initialised defensive strategy owned by roma, with its brain built. The
// strategy pointer is not owned here: the civilization holds it, so a test that gives roma another
// strategy must not use it afterwards.
class EstrategiaTest : public EstrategiaPrueba {
protected:
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        roma->PonerJugador(0);
        estrategia = Estrategia(roma);
        // The troop type keywords of SetParam need this table in the brain. PESADAS, holding
        // SOLDADO, is the group the tests can name; LIGERAS is not set up and serves as the
        // unknown one.
        estrategia->DarCerebro()->PonerDefTipoTropa(&tiposTropa);
        PonerEnGrupo("PESADAS", "SOLDADO");
    }

    int SetParam(std::initializer_list<TArgumento> argumentos) {
        const std::vector<CValorScript> valores = Valores(argumentos);
        // The buffer is emptied before each call, so a message left by an earlier case cannot make
        // a later comparison pass.
        error[0] = '\0';
        return estrategia->SetParam(valores.data(), static_cast<int>(valores.size()), error,
                                    sizeof error);
    }
    // Only for strategies whose brain has a force pair, since the pointer is followed unchecked.
    // The brain of CEstrategiaPlayer has none.
    CParejaBandosGrupo& Pareja() { return *estrategia->DarCerebro()->DarParejaBandos(); }

    // A started strategy of the class saves, loads into a new one and saves the same bytes.
    template <class T>
    void RoundTrip() {
        // The original belongs to galia and the copy to etruria, so equal bytes also show that the
        // record does not depend on which civilization holds the strategy. The forbidden kind
        // makes sure at least one list is not empty.
        T* original = Estrategia<T>(galia);
        original->ProhibirTipoObjetivo(4);
        const prueba::TBytesArchivo bytes = Guardar(original);
        // The new strategy gets no Init: the load itself has to bring it to a usable state. It is
        // given to etruria first, so it has an owner even if the load fails.
        auto* leida = new T;
        etruria->PonerEstrategia(leida, 1);
        EXPECT_EQ(Cargar(leida, etruria, bytes), 0) << original->GetName();
        EXPECT_EQ(leida->GetTipo(), original->GetTipo());
        EXPECT_EQ(Guardar(leida), bytes) << original->GetName();
    }
    // An objective of the kind as a load makes it again, added to the strategy.
    static CObjetivo* ObjetivoGuardable(CEstrategia* estrategia, int32_t tipo) {
        CObjetivo* objetivo = CrearObjetivoIniciado(tipo, estrategia->DarCerebro());
        EXPECT_NE(objetivo, nullptr);
        estrategia->AnyadirObjetivo(objetivo, true);
        return objetivo;
    }
    // Returns the index of the first byte that differs, or the shorter length if one record is the
    // start of the other. Comparing a record with none of some item against one with a single item
    // finds the item's count, where 0 becomes 1.
    static size_t PrimeraDiferencia(const prueba::TBytesArchivo& a,
                                    const prueba::TBytesArchivo& b) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) {
            i++;
        }
        return i;
    }

    CEstrategia* estrategia = nullptr;
    char error[256] = {};
};

TEST_F(EstrategiaTest, SetParamReportsEachArgumentErrorAndChangesNothing) {
    // This troop is in another group, so the cases naming G really meet a group without troops.
    NuevaTropa(roma, 5.0f, 5.0f)->PonerGrupo("VACIO_NO");
    struct TCaso {
        std::initializer_list<TArgumento> argumentos;
        const char* mensaje;
    };
    // The number and type of the arguments are checked before the names. ProtegerEnte with Nadie
    // but no weight gives the general message, and only with the weight 2.0 does it say that the
    // entity does not exist. A bool given as weight, as in the AtacarGrupo case, also gives the
    // general message.
    const TCaso casos[] = {
        {{}, "Error en los parametros"},
        {{1.0f}, "Error en los parametros"},
        {{"ProtegerEnte", "Nadie"}, "Error en los parametros"},
        {{"ProtegerEnte", "Nadie", 2.0f}, "El ente no existe"},
        {{"AtacarEnte", "", 2.0f}, "El ente no existe"},
        {{"ProtegerGrupo", "G", 1.0f}, "No hay tropas en ese grupo"},
        {{"AtacarGrupo", "G", true}, "Error en los parametros"},
        {{"ProtegerTipo", "LIGERAS", 1.0f}, "El tipo de tropa no existe"},
        {{"AtacarZona"}, "No esta bien el nombre de la zona"},
        {{"AtacarZona", "Ninguna"}, "La zona no existe"},
        {{"AtaqueConjunto", 1.0f}, "El parametro de AtaqueConjunto debe ser TRUE o FALSE"},
        {{"Correr", "si"}, "El parametro de Correr debe ser TRUE o FALSE"},
        {{"AtacarFortaleza", 3.0f}, "El parametro debe ser el nombre de una fortaleza"},
        {{"AtacarFortaleza", "Alesia"}, "La fortaleza no existe"},
        {{"TropaRestringida", "Nadie"}, "La tropa no existe"},
        {{"UsarCombateListo"}, "Falta el booleano"},
        {{"ParamsAIDistancia", 1.0f},
         "Se debe dar el nombre de parametros para el combate a distancia"},
        {{"ParamsAIDistancia", "Foo"},
         "Se ha producido un error al poner los parametros de distancia"},
        {{"ConquistarPuebloPorAviso", 0.0f}, "Falta un parametro booleano"},
        {{"GrupoNoLibre", 2.0f}, "Falta el nombre del grupo"},
    };
    // Taken before the refused calls, because a bad value for AtaqueConjunto or Correr must not
    // change an option before it is rejected.
    const uint32_t opciones = Pareja().DarOpciones();
    for (const TCaso& caso : casos) {
        EXPECT_EQ(SetParam(caso.argumentos), 1) << caso.mensaje;
        EXPECT_STREQ(error, caso.mensaje);
    }
    EXPECT_EQ(Pareja().DarOpciones(), opciones);
    EXPECT_EQ(Pareja().DarProteger().DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(Pareja().DarAtacar().DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(estrategia->DarGruposNoLibres().DarNumElementos(), 0);
}

TEST_F(EstrategiaTest, SetParamActsOnTheForcePairAndTheStrategy) {
    CTropa* guardia = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* enemiga = NuevaTropa(galia, 20.0f, 20.0f);
    ASSERT_TRUE(guardia && enemiga);
    // The script keywords find an entity by its registered name, so ProtegerEnte and
    // TropaRestringida below depend on this line.
    mundo.RegistrarNombreEnte(guardia, "Guardia");
    guardia->PonerGrupo("G");

    EXPECT_EQ(SetParam({"ProtegerEnte", "Guardia", 2.0f}), 0);
    // The same troop, roma's own, is put on the attack side as well. The pair keeps a separate
    // weight for each side: 2 to protect it and 3 to attack it.
    EXPECT_EQ(SetParam({"AtacarGrupo", "G", 3.0f}), 0);
    bool encontrado = false;
    EXPECT_EQ(Pareja().DarPesoProteger(guardia, &encontrado), 2.0f);
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(Pareja().DarPesoAtacar(guardia, &encontrado), 3.0f);

    // One troop-type group on opposite sides.
    EXPECT_EQ(SetParam({"AtacarTipo", "PESADAS", 5.0f}), 0);
    EXPECT_EQ(SetParam({"ProtegerTipo", "PESADAS", 4.0f}), 0);
    // No entity or group keyword named this troop, so the weights 5 and 4 can only come through
    // the troop type group.
    EXPECT_EQ(Pareja().DarPesoAtacar(enemiga, &encontrado), 5.0f);
    EXPECT_EQ(Pareja().DarPesoProteger(enemiga, &encontrado), 4.0f);

    EXPECT_EQ(SetParam({"AtaqueConjunto", true}), 0);
    // AtaqueConjunto sets bit 0x20 of the options with true and clears it with false, so both
    // directions are tried.
    EXPECT_TRUE(Pareja().TieneOpcion(0x20));
    EXPECT_EQ(SetParam({"AtaqueConjunto", false}), 0);
    EXPECT_FALSE(Pareja().TieneOpcion(0x20));
    EXPECT_EQ(SetParam({"TropaRestringida", "Guardia"}), 0);
    EXPECT_EQ(Pareja().DarTropasRestringidas().DarNumElementos(), 1);
    EXPECT_EQ(SetParam({"ResetTropasRestringidas"}), 0);
    EXPECT_EQ(Pareja().DarTropasRestringidas().DarNumElementos(), 0);

    EXPECT_EQ(SetParam({"ConquistarPuebloPorAviso", false}), 0);
    EXPECT_FALSE(estrategia->DarConquistarPorAviso());
    EXPECT_TRUE(estrategia->EsGrupoLibre(guardia));
    EXPECT_EQ(SetParam({"GrupoNoLibre", "G"}), 0);
    // A troop stops being free through the name of its group. The enemy troop was not put in G, so
    // it stays free, and the reset frees guardia again without touching its group.
    EXPECT_FALSE(estrategia->EsGrupoLibre(guardia));
    EXPECT_TRUE(estrategia->EsGrupoLibre(enemiga));
    EXPECT_EQ(SetParam({"ResetGruposNoLibres"}), 0);
    EXPECT_TRUE(estrategia->EsGrupoLibre(guardia));

    // An unknown keyword, in any case but its own, is taken and does nothing.
    const uint32_t opciones = Pareja().DarOpciones();
    // Keywords are compared with case: Correr with a wrong value is refused, while correr is not
    // recognised and returns 0. Comparing the options shows that it had no effect either.
    EXPECT_EQ(SetParam({"correr", true}), 0);
    EXPECT_EQ(SetParam({"Volar", 1.0f}), 0);
    EXPECT_EQ(Pareja().DarOpciones(), opciones);
}

TEST_F(EstrategiaTest, AMessageIsCutToTheCallersBuffer) {
    const std::vector<CValorScript> valores = Valores({"ProtegerEnte", "Nadie", 1.0f});
    char corto[8];
    // Filled with x so that a missing end mark would show up in the comparison.
    std::memset(corto, 'x', sizeof corto);
    EXPECT_EQ(estrategia->SetParam(valores.data(), 3, corto, sizeof corto), 1);
    // Of the 8 bytes one goes to the closing null, which leaves the first 7 characters of the
    // message "El ente no existe".
    EXPECT_STREQ(corto, "El ente");

    // A kind name as long as a script string reaches.
    const std::string largo(2000, 'k');
    const std::vector<CValorScript> nombre = Valores({largo.c_str()});
    EXPECT_EQ(CrearEstrategiaPorNombre(&mundo, nombre.data(), 1, error, sizeof error), nullptr);
    // The 2000 letters of the name do not fit in the 256 bytes, so the message is cut at 255
    // characters and still closed with a null. The prefix check below shows that the start of the
    // message is kept.
    EXPECT_EQ(std::strlen(error), sizeof error - 1);
    EXPECT_EQ(std::string(error).rfind("Estrategia [kkk", 0), 0u);
}

TEST_F(EstrategiaTest, WithoutAForcePairThePairKeywordsDoNothing) {
    auto* humana = Estrategia<CEstrategiaPlayer>(galia);
    ASSERT_NE(humana->DarCerebro(), nullptr);
    EXPECT_EQ(humana->DarCerebro()->DarParejaBandos(), nullptr);
    const std::vector<CValorScript> valores = Valores({"AtaqueConjunto", true});
    // The same call sets an option on a strategy with a force pair. Here there is no pair to
    // change, and the keyword is accepted with 0 instead of failing.
    EXPECT_EQ(humana->SetParam(valores.data(), 2, error, sizeof error), 0);
}

TEST(CreacionEstrategias, ByTypeAndByName) {
    struct TCaso {
        int32_t tipo;
        const char* nombre;
    };
    const TCaso casos[] = {
        {-1, "CEstrategiaDefensiva"}, {0, "CEstrategiaEscaramuza"}, {1, "CEstrategiaDulmar"},
        {2, "CEstrategiaBrovin"},     {3, "CEstrategiaPrueba"},     {4, "CEstrategiaFendri"},
        {5, "CEstrategiaPlayer"},     {6, "CEstrategiaScript"},
    };
    for (const TCaso& caso : casos) {
        // No civilization takes these strategies, so the test owns them and deletes each one at
        // the end of its turn.
        std::unique_ptr<CEstrategia> estrategia(CrearEstrategiaPorTipo(caso.tipo));
        ASSERT_NE(estrategia, nullptr) << caso.tipo;
        EXPECT_EQ(estrategia->GetTipo(), caso.tipo);
        EXPECT_STREQ(estrategia->GetName(), caso.nombre);
        // Creation by type leaves Init to the caller, whereas creation by name below returns a
        // strategy already initialised.
        EXPECT_FALSE(estrategia->EstaInicializada());
    }
    // The valid types run from -1 to 6, and these are the values just outside both ends.
    EXPECT_EQ(CrearEstrategiaPorTipo(7), nullptr);
    EXPECT_EQ(CrearEstrategiaPorTipo(-2), nullptr);
    // The civilization tells the skirmish strategy by the very name text.
    std::unique_ptr<CEstrategia> escaramuza(CrearEstrategiaPorTipo(ESTRATEGIA_ESCARAMUZA));
    // EXPECT_EQ on two C strings compares the pointers, not the letters, and that is wanted here:
    // an equal text stored elsewhere would fail.
    EXPECT_EQ(escaramuza->GetName(), kNombreEstrategiaEscaramuza);

    char error[256] = {};
    CValorScript nombre;
    // The kind is named without the CEstrategia prefix and in any mix of upper and lower case,
    // unlike the keywords of SetParam.
    nombre.PonerTexto("pRuEbA");
    std::unique_ptr<CEstrategia> prueba(CrearEstrategiaPorNombre(nullptr, &nombre, 1, error, 256));
    ASSERT_NE(prueba, nullptr);
    EXPECT_EQ(prueba->GetTipo(), ESTRATEGIA_PRUEBA);
    EXPECT_TRUE(prueba->EstaInicializada());
    nombre.PonerTexto("Foo");
    EXPECT_EQ(CrearEstrategiaPorNombre(nullptr, &nombre, 1, error, 256), nullptr);
    EXPECT_STREQ(error, "Estrategia [Foo] no reconocida!!!!");
    // The value still holds Foo, but with a count of 0 it must not be read, so the message is the
    // one for a missing name.
    EXPECT_EQ(CrearEstrategiaPorNombre(nullptr, &nombre, 0, error, 256), nullptr);
    EXPECT_STREQ(error, "CrearEstrategia necesita al menos el nombre de la estrategia");
}

// --- help and refusal points ---

TEST_F(EstrategiaTest, AHelpPointIsAnnouncedAgainOnlyOnceForgotten) {
    auto* aliada = Estrategia<CEstrategiaEscaramuza>(etruria);
    auto* enemiga = Estrategia<CEstrategiaEscaramuza>(galia);
    CObjetivoPrueba* asentado = Objetivo(aliada);
    CObjetivoPrueba* suelto = Objetivo(aliada);
    asentado->asentado = true;
    const TVector2D punto = CrearVector2D(10.0f, 10.0f);
    // The local player sees the points his side's allies mark.
    roma->PonerLocal(true);
    // A reference to the live list, not a copy, so the later size checks see marks added after
    // this line.
    const std::vector<TAvisoJuego>& marcas = modo.interfaz.avisos;

    estrategia->PedirApoyoAliados(punto, 8.0f, 100, 900, true, roma->DarIndice(), 7);
    // The request goes to the strategy of the ally and not to that of the enemy, although both are
    // of the same class.
    ASSERT_EQ(aliada->DarNecesidades().size(), 1u);
    EXPECT_TRUE(enemiga->DarNecesidades().empty());
    const auto* apoyo = static_cast<const CNecesidadApoyo*>(aliada->DarNecesidades()[0]);
    EXPECT_EQ(apoyo->GetTipo(), NECESIDAD_APOYO);
    EXPECT_TRUE(apoyo->DarSirveAOtraCivilizacion());
    // The need is held by etruria's strategy but records that it serves roma and its objective 7,
    // so the help can be traced back to the side that asked.
    EXPECT_EQ(apoyo->DarCivilizacionServida(), roma->DarIndice());
    EXPECT_EQ(apoyo->DarIdObjetivo(), 7);
    EXPECT_EQ(apoyo->DarDistanciaMaxima(), 8.0f);
    EXPECT_EQ(apoyo->DarPotenciaMinima(), 100);
    EXPECT_EQ(apoyo->DarPotenciaMaxima(), 900);
    EXPECT_TRUE(apoyo->DarPrioritario());
    EXPECT_FALSE(apoyo->DarEsperarAlAcabar());
    EXPECT_EQ(suelto->DarEsperaRetencion(), 0);
    // Only the settled objective gets the retention wait; the other one keeps 0.
    EXPECT_EQ(asentado->DarEsperaRetencion(), kEsperaRetencion);
    ASSERT_EQ(estrategia->DarPuntosAyuda().size(), 1u);
    EXPECT_EQ(marcas.size(), 1u);

    // 100 ticks later, 5 away: the allies are asked again, the point is not announced again.
    AvanzarTicks(100);
    // The point is moved by 3 and 4 from the first, which makes a distance of 5, near enough to
    // count as the same help point.
    estrategia->PedirApoyoAliados(CrearVector2D(13.0f, 14.0f), 8.0f, 100, 900, true,
                                  roma->DarIndice(), 7);
    EXPECT_EQ(aliada->DarNecesidades().size(), 2u);
    ASSERT_EQ(estrategia->DarPuntosAyuda().size(), 1u);
    // The known point keeps the tick of its first announcement. Asking again does not renew it, so
    // its age is counted from tick 0.
    EXPECT_EQ(estrategia->DarPuntosAyuda()[0].tick, 0);
    EXPECT_EQ(marcas.size(), 1u) << "no second mark";

    // 226 ticks after the first the point is forgotten at the next step and announced again.
    AvanzarTicks(126);
    // Moving the world's ticks does not remove the point by itself; the strategy drops old points
    // in its own step.
    estrategia->Update();
    EXPECT_TRUE(estrategia->DarPuntosAyuda().empty());
    estrategia->PedirApoyoAliados(punto, 8.0f, 100, 900, true, roma->DarIndice(), 7);
    ASSERT_EQ(estrategia->DarPuntosAyuda().size(), 1u);
    // The point is the same as at the start but is stored as new, with the current tick 100 + 126
    // = 226.
    EXPECT_EQ(estrategia->DarPuntosAyuda()[0].tick, 226);
    EXPECT_EQ(marcas.size(), 2u);
}

TEST_F(EstrategiaTest, ANeedNearARecentRefusalIsDroppedWithoutAnotherRefusal) {
    CTropa* tropa = NuevaTropa(galia, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    const TVector2D punto = CrearVector2D(10.0f, 10.0f);
    auto* primera = new CNecesidadApoyo;
    ASSERT_EQ(primera->Init(estrategia->DarCerebro(), true, 2, 3, punto, 5.0f, 0, 100, false,
                            false),
              0);
    // The need is handed to the strategy, which takes it off its list when it attends it, so the
    // test does not delete it.
    estrategia->AnyadirNecesidad(primera);
    std::vector<CPeticion*> peticiones;
    // No troop has been given to roma's troop manager, so the request cannot be met. The need
    // leaves the list and its place is remembered as a refusal point.
    estrategia->AtenderNecesidades(&peticiones, nullptr);
    EXPECT_TRUE(estrategia->DarNecesidades().empty());
    ASSERT_EQ(estrategia->DarPuntosNegativa().size(), 1u);

    AvanzarTicks(100);
    auto* segunda = new CNecesidadApoyo;
    ASSERT_EQ(segunda->Init(estrategia->DarCerebro(), true, 2, 3, CrearVector2D(13.0f, 14.0f),
                            5.0f, 0, 100, false, false),
              0);
    estrategia->AnyadirNecesidad(segunda);
    // The second need lies 5 away from the refusal made 100 ticks earlier. It is dropped, and the
    // refusal point stays single and keeps tick 0, so repeated requests do not prolong it.
    estrategia->AtenderNecesidades(&peticiones, nullptr);
    EXPECT_TRUE(estrategia->DarNecesidades().empty());
    ASSERT_EQ(estrategia->DarPuntosNegativa().size(), 1u);
    EXPECT_EQ(estrategia->DarPuntosNegativa()[0].tick, 0);
    EXPECT_TRUE(peticiones.empty());

    // After 136 ticks the refusal point is forgotten.
    AvanzarTicks(36);
    estrategia->Update();
    EXPECT_TRUE(estrategia->DarPuntosNegativa().empty());
}

// --- the step ---

TEST_F(EstrategiaTest, AFinishedObjectiveIsRemovedAndItsIdForgotten) {
    CObjetivoPrueba* terminado = Objetivo(estrategia);
    CObjetivoPrueba* sigue = Objetivo(estrategia);
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    ASSERT_NE(tropa, nullptr);
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    // The troop is recorded in two places, the manager's assignment and the objective's own list.
    // The step has to clear the first, or the manager would go on naming an objective that is no
    // longer there.
    gestor->AsignarTropa(tropa->DarHandle(), terminado, true);
    ASSERT_EQ(gestor->DarObjetivoDeTropa(tropa->DarHandle()), terminado);
    ASSERT_TRUE(terminado->AnyadirTropa(tropa->DarHandle(), nullptr));
    // Read before the step, because the objective must not be used once the strategy has removed
    // it.
    const int32_t id = terminado->DarId();
    terminado->Finalizar();

    estrategia->Update();
    EXPECT_EQ(estrategia->DarObjetivos(), (std::vector<CObjetivo*>{sigue}));
    EXPECT_EQ(estrategia->DarCerebro()->BuscarObjetivo(id), nullptr);
    EXPECT_EQ(gestor->DarObjetivoDeTropa(tropa->DarHandle()), nullptr);
    EXPECT_EQ(estrategia->DarNumUpdates(), 1);
}

TEST_F(EstrategiaTest, AScriptObjectiveIsLeftToTheScriptUnlessHandedToTheComputer) {
    CObjetivoPrueba* deScript = Objetivo(estrategia);
    CObjetivoPrueba* cedido = Objetivo(estrategia);
    // Both objectives are finished and also want to retreat, so the only difference between them
    // is the PonerParaCPU call below.
    for (CObjetivoPrueba* objetivo : {deScript, cedido}) {
        objetivo->PonerCreadoPorScript(true);
        objetivo->retirarse = true;
        objetivo->Finalizar();
    }
    cedido->PonerParaCPU(true);
    estrategia->Update();
    // The script's objective stays although it is finished. The one handed to the computer is
    // removed and no retreat takes its place, so being finished counts before the wish to retreat.
    EXPECT_EQ(estrategia->DarObjetivos(), (std::vector<CObjetivo*>{deScript}));
}

TEST_F(EstrategiaTest, ARetreatingObjectiveBecomesARetreatWithItsTroops) {
    struct TCaso {
        bool puedeRetirarse;
        bool sirveAOtra;
        bool seRetira;
    };
    // A retreat needs both conditions: the objective may retreat and it serves no other
    // civilization. The second and third cases each break one of them.
    for (const TCaso caso : {TCaso{true, false, true}, TCaso{false, false, false},
                             TCaso{true, true, false}}) {
        CObjetivoPrueba* objetivo = Objetivo(estrategia);
        CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
        ASSERT_NE(tropa, nullptr);
        ASSERT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        objetivo->retirarse = true;
        const std::vector<CValorScript> valores =
            Valores({"PuedeRetirarse", caso.puedeRetirarse});
        char mensaje[256];
        ASSERT_EQ(objetivo->SetParam(valores.data(), 2, mensaje, sizeof mensaje), 0);
        // An index of -1 means that no other civilization is served.
        objetivo->PonerCivilizacionServida(caso.sirveAOtra ? galia->DarIndice() : -1);

        estrategia->Update();
        // The count is 1 in every case, because a retreat replaces the objective instead of
        // joining it in the list. In the retreat case objetivo is not used after this step.
        ASSERT_EQ(estrategia->DarObjetivos().size(), 1u);
        CObjetivo* queda = estrategia->DarObjetivos()[0];
        if (!caso.seRetira) {
            EXPECT_EQ(queda, objetivo);
        } else {
            EXPECT_EQ(queda->GetTipo(), OBJETIVO_RETIRADA);
            EXPECT_EQ(queda->DarTropas(), (std::vector<int32_t>{tropa->DarHandle()}));
            EXPECT_EQ(estrategia->DarCerebro()->BuscarObjetivo(queda->DarId()), queda);
            // The troop has to change hands in the manager too, not only in the list of the new
            // objective.
            EXPECT_EQ(estrategia->DarGestorTropas()->DarObjetivoDeTropa(tropa->DarHandle()),
                      queda);
            // Started: the troops already run to the retreat's zone.
            const auto* retirada = dynamic_cast<const CObjetivoRetirada*>(queda);
            ASSERT_NE(retirada, nullptr);
            EXPECT_NE(retirada->DarZonaRetirada(), -1);
            ASSERT_NE(retirada->DarTactica(), nullptr);
            EXPECT_TRUE(retirada->DarTactica()->ContieneTropa(tropa->DarHandle()));
        }
        // Empties the list for the next case, which expects exactly one objective after its step.
        estrategia->QuitarObjetivo(queda);
    }
}

// An objective whose end removes another of its strategy, as a camp assault ends its
// sub-objective.
class CObjetivoConSubobjetivo : public CObjetivoPrueba {
public:
    // Called with the class name because a destructor does not reach overrides of derived classes.
    // Here it also makes sure the sub-objective is ended while this part of the object still
    // exists.
    ~CObjetivoConSubobjetivo() override { CObjetivoConSubobjetivo::End(); }
    void End() override {
        // End can run more than once, by an explicit call and again from the destructor. An
        // inactive objective or an empty sub makes the repeated call skip the removal.
        if (EstaActivo() && sub) {
            CObjetivo* quitar = sub;
            // Cleared before the removal, so that if End is entered again meanwhile it finds
            // nothing left to remove.
            sub = nullptr;
            DarCerebro()->DarEstrategia()->QuitarObjetivo(quitar);
        }
        // The base ends last, since the removal above still needs the active state and the brain.
        CObjetivoPrueba::End();
    }
    CObjetivo* sub = nullptr;
};

TEST_F(EstrategiaTest, EndingAStrategyWhoseObjectivesRemoveEachOtherFreesEachOnce) {
    auto* padre = new CObjetivoConSubobjetivo;
    ASSERT_EQ(padre->Init(estrategia->DarCerebro()), 0);
    estrategia->AnyadirObjetivo(padre, true);
    // The parent stands before its sub-objective in the list, and one more objective follows.
    // Ending the parent therefore takes out an entry the strategy has not reached yet, while it is
    // still ending its objectives.
    padre->sub = Objetivo(estrategia);
    Objetivo(estrategia);
    estrategia->End();
    EXPECT_TRUE(estrategia->DarObjetivos().empty());
    EXPECT_FALSE(estrategia->EstaInicializada());
    // Removing an objective the strategy does not list does nothing.
    CObjetivoPrueba ajeno;
    // The objective lives on the stack and was never initialised, so the strategy must not delete
    // it or read its brain.
    estrategia->QuitarObjetivo(&ajeno);
}

TEST_F(EstrategiaTest, ForbiddenKindsAreListedOnce) {
    estrategia->ProhibirTipoObjetivo(3);
    estrategia->ProhibirTipoObjetivo(3);
    estrategia->ProhibirTipoObjetivo(22);
    // Forbidding 3 twice leaves one entry, and the order of the first calls is kept.
    EXPECT_EQ(estrategia->DarTiposProhibidos(), (std::vector<int32_t>{3, 22}));
    EXPECT_TRUE(estrategia->EsObjetivoProhibido(22));
    // The result tells whether the kind was forbidden: true the first time, false once it is no
    // longer listed. One call is enough because there are no duplicates.
    EXPECT_TRUE(estrategia->PermitirTipoObjetivo(3));
    EXPECT_FALSE(estrategia->PermitirTipoObjetivo(3));
    EXPECT_FALSE(estrategia->EsObjetivoProhibido(3));
}

// --- the record ---

TEST_F(EstrategiaTest, ARecordLoadsAndSavesAgainByteForByte) {
    // The record uses objectives made by their type, as the load can make only those again. One
    // has a troop and another a need of its own, so their contents are also part of the
    // comparison.
    CObjetivo* primero = ObjetivoGuardable(estrategia, OBJETIVO_ATACAR_PUNTO);
    ObjetivoGuardable(estrategia, OBJETIVO_PATRULLA_OLEADAS_PERIODICAS);
    CObjetivo* tercero = ObjetivoGuardable(estrategia, OBJETIVO_EXPLORACION);
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_TRUE(primero->AnyadirTropa(tropa->DarHandle(), nullptr));
    tercero->PedirApoyo(CrearVector2D(4.0f, 5.0f), 6.0f, 100, 500, false);
    ASSERT_TRUE(tercero->TieneNecesidades());
    estrategia->ProhibirTipoObjetivo(5);
    estrategia->ProhibirTipoObjetivo(17);
    estrategia->AnyadirGrupoNoLibre("Guardia");
    estrategia->PedirApoyoAliados(CrearVector2D(3.0f, 4.0f), 5.0f, 1, 2, false, 0, 1);
    std::vector<CPeticion*> peticiones;
    auto* conquista = new CNecesidadConquista;
    ASSERT_EQ(conquista->Init(estrategia->DarCerebro(), false, -1, -1, -1), 0);
    estrategia->AnyadirNecesidad(conquista);
    auto* apoyo = new CNecesidadApoyo;
    ASSERT_EQ(apoyo->Init(estrategia->DarCerebro(), true, 2, 3, CrearVector2D(9.0f, 9.0f), 5.0f,
                          0, 100, false, false),
              0);
    estrategia->AnyadirNecesidad(apoyo);
    // Attends the conquest and support needs, which empties the list and leaves the one refusal
    // point checked after the load. It must come before the pending need is added, or that need
    // would be attended as well.
    estrategia->AtenderNecesidades(&peticiones, nullptr);
    auto* pendiente = new CNecesidadConquista;
    ASSERT_EQ(pendiente->Init(estrategia->DarCerebro(), true, 1, 4, 12), 0);
    // This is the single need the loaded strategy is expected to hold.
    estrategia->AnyadirNecesidad(pendiente);
    // One step gives the update count a value other than 0. No ticks have passed, so the help and
    // refusal points are too young to be forgotten.
    estrategia->Update();
    const int32_t siguiente = SiguienteIdObjetivo();

    const prueba::TBytesArchivo bytes = Guardar(estrategia);
    // The counter of ids goes back to its start so that the load has to restore it. Without this
    // line the check on siguiente below would pass even if the load ignored the counter.
    ReiniciarContadorObjetivos();
    auto* leida = new CEstrategiaDefensiva;
    etruria->PonerEstrategia(leida, 1);
    ASSERT_EQ(Cargar(leida, etruria, bytes), 0);
    EXPECT_TRUE(leida->EstaInicializada());
    EXPECT_EQ(leida->DarCivilizacion(), etruria);
    ASSERT_EQ(leida->DarObjetivos().size(), 3u);
    // The id is taken from the original, which roma still owns. Finding it in the new brain shows
    // that ids are kept and that the table is filled along with the list.
    EXPECT_EQ(leida->DarCerebro()->BuscarObjetivo(primero->DarId()), leida->DarObjetivos()[0]);
    EXPECT_EQ(leida->DarTiposProhibidos(), (std::vector<int32_t>{5, 17}));
    EXPECT_EQ(leida->DarPuntosAyuda().size(), 1u);
    EXPECT_EQ(leida->DarPuntosNegativa().size(), 1u);
    EXPECT_EQ(leida->DarNecesidades().size(), 1u);
    EXPECT_EQ(leida->DarGruposNoLibres().DarNumElementos(), 1);
    EXPECT_EQ(leida->DarNumUpdates(), 1);
    EXPECT_EQ(SiguienteIdObjetivo(), siguiente);
    // Saving again compares everything in the record, including fields that have no check of their
    // own above.
    EXPECT_EQ(Guardar(leida), bytes);
    // The ids continue after the loaded ones.
    EXPECT_EQ(Objetivo(leida)->DarId(), siguiente);
}

TEST_F(EstrategiaTest, EveryKindRoundTrips) {
    // These are the same eight classes that creation by type knows; a new kind needs a line here
    // too. Each call gives galia and etruria new strategies in place of those of the call before.
    RoundTrip<CEstrategiaDefensiva>();
    RoundTrip<CEstrategiaEscaramuza>();
    RoundTrip<CEstrategiaDulmar>();
    RoundTrip<CEstrategiaBrovin>();
    RoundTrip<CEstrategiaPrueba>();
    RoundTrip<CEstrategiaFendri>();
    RoundTrip<CEstrategiaPlayer>();
    RoundTrip<CEstrategiaScript>();
}

TEST_F(EstrategiaTest, AnUnknownObjectiveTypeFailsTheLoad) {
    // Saved before the objective is added, so that the first difference between the two records is
    // the count of objectives.
    const prueba::TBytesArchivo vacia = Guardar(estrategia);
    ObjetivoGuardable(estrategia, OBJETIVO_ATACAR_PUNTO);
    prueba::TBytesArchivo bytes = Guardar(estrategia);
    // The objective count, then the presence byte, then the type.
    const size_t cuenta = PrimeraDiferencia(vacia, bytes);
    // Confirms that the place found is the low byte of the count, before a byte near it is
    // changed.
    ASSERT_EQ(bytes[cuenta], 1);
    // The count takes 4 bytes and the presence mark 1, so the type begins 5 bytes after the count.
    // 25 is written in its low byte as a type that no objective has.
    bytes[cuenta + 5] = 25;
    auto* leida = new CEstrategiaDefensiva;
    etruria->PonerEstrategia(leida, 1);
    EXPECT_EQ(Cargar(leida, etruria, bytes), 1);
}

TEST_F(EstrategiaTest, ALoadRefusesCountsBeyondTheBytesLeft) {
    const prueba::TBytesArchivo sinProhibidos = Guardar(estrategia);
    estrategia->ProhibirTipoObjetivo(5);
    prueba::TBytesArchivo bytes = Guardar(estrategia);
    const size_t cuenta = PrimeraDiferencia(sinProhibidos, bytes);
    ASSERT_EQ(bytes[cuenta], 1);
    // The count is stored with its low byte first, so changing the fourth byte turns 1 into
    // 0x40000001, over a thousand million entries. The load has to compare the count with the
    // bytes left and return 1 instead of trying to read them.
    bytes[cuenta + 3] = 0x40;
    auto* leida = new CEstrategiaDefensiva;
    etruria->PonerEstrategia(leida, 1);
    EXPECT_EQ(Cargar(leida, etruria, bytes), 1);
}

TEST_F(EstrategiaTest, ACivilizationSavesAndLoadsItsOwnStrategy) {
    ObjetivoGuardable(estrategia, OBJETIVO_ATACAR_PUNTO);
    estrategia->ProhibirTipoObjetivo(9);
    const std::string ruta = prueba::RutaTemporal("civilizacion", "estrategia");
    contexto.PonerCivilizacion(roma);
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return roma->Serializar(a, &contexto); }),
              0);
    // Leaves roma without a strategy, so whatever it has after the load was made from the record.
    // The fixture's strategy pointer must not be used from here on.
    roma->PonerEstrategia(nullptr);
    ASSERT_EQ(roma->DarEstrategia(), nullptr);
    ASSERT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* a) { return roma->Serializar(a, &contexto); }),
              0);
    CEstrategia* leida = roma->DarEstrategia();
    ASSERT_NE(leida, nullptr);
    // The civilization makes the strategy itself, so the class must come from the type saved in
    // its own record.
    EXPECT_EQ(leida->GetTipo(), ESTRATEGIA_DEFENSIVA);
    EXPECT_EQ(leida->DarCivilizacion(), roma);
    EXPECT_EQ(leida->DarObjetivos().size(), 1u);
    EXPECT_EQ(leida->DarTiposProhibidos(), (std::vector<int32_t>{9}));
}

TEST_F(EstrategiaTest, TheCivilizationStepsItsStrategyFirst) {
    roma->Actualizar();
    roma->Actualizar();
    // Each Actualizar of the civilization makes exactly one step of its strategy, so two calls
    // give 2.
    EXPECT_EQ(estrategia->DarNumUpdates(), 2);
}

}  // namespace
