// The semi-coordinated defence: its parameters, the posts by key, the alert countdown, the
// counter-attack and the return to the posts, the lighting for every human side, the posts that
// lose their troops and the save record.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoDefensaSemiCoordinada.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"

namespace {

// Runs a defence step by step through staged fights and checks its posts, its alert and what the
// alert leads to. Posts come from the troops and role keys handed over before Comenzar. A fight at
// a post followed by calm runs down that post's countdown, the end of it raises the alert, and a
// later fight turns the alert into a counter-attack that lasts until the fighting is over. Defensa
// builds the objective, Combate stages a won fight at the first post, and PasosHasta steps until a
// condition holds. The lighting tests take the same path and compare what it leaves in the world.
constexpr int kMaxPasos = 2000;

class ObjetivoDefensaSemiCoordinadaTest : public ObjetivosTacticaPrueba {
protected:
    // A started defence of Roma's with an alert time of 15 steps and a post for each troop (key i +
    // 1, holding where it stands).
    CObjetivoDefensaSemiCoordinada* Defensa(std::initializer_list<CTropa*> tropas) {
        auto* defensa = Registrar(new CObjetivoDefensaSemiCoordinada);
        EXPECT_EQ(defensa->Init(cerebro, 15), 0);
        // Keys start at 1 because a troop without a role goes to post 0. Two troops get keys 1 and
        // 2, and so two posts in the order of the list.
        int32_t clave = 1;
        for (CTropa* tropa : tropas) {
            Dar(defensa, tropa, Rol(clave++));
        }
        // The troops have to be handed over before this call, since a holding post takes as its
        // place the spot where its troop stands at the start.
        defensa->Comenzar();
        return defensa;
    }
    // The record is owned by the fixture through a unique_ptr, so the returned pointer stays valid
    // when the vector grows and while the test runs. Troops given the same key share a post, and a
    // route makes the post they found a patrol.
    const TRolTropa* Rol(int32_t clave, CRuta* ruta = nullptr) {
        roles.push_back(std::make_unique<TRolTropa>());
        roles.back()->valores[0] = clave;
        roles.back()->numValores = 2;
        roles.back()->ruta = ruta;
        return roles.back().get();
    }
    // The condition is tested before each step and once more after the last one. One that already
    // holds costs no step, and one that comes true on the final step still counts. Running out of
    // steps returns false, so a state that is never reached fails the test instead of hanging it.
    template <class Condicion>
    bool PasosHasta(CObjetivo* objetivo, Condicion condicion, int maxPasos = kMaxPasos) {
        for (int i = 0; i < maxPasos && !condicion(); i++) {
            Pasos(objetivo, 1);
        }
        return condicion();
    }
    // An axeman troop comes up next to the post's troop, fights it and is wiped out; stepped until
    // the post's tactic no longer fights.
    bool Combate(CObjetivoDefensaSemiCoordinada* defensa, const CTropa* tropa) {
        // The fight is watched at the first post whatever troop is passed, so the troop has to
        // belong to that post. The raw pointer is kept over many steps, which requires the post to
        // keep its troops that long.
        TPuestoSemiCoordinado* puesto = defensa->DarPuestos()[0].get();
        CTropa* enemiga = Germana(tropa->DarPosicion2D().x + 4.0f, tropa->DarPosicion2D().z, 4);
        if (!PasosHasta(defensa, [&] { return puesto->combatio; })) {
            return false;
        }
        // The enemies are removed from the world instead of being fought to the end, so the
        // outcome does not depend on how the combat goes.
        mundo.DestruirTropa(enemiga);
        // The tactic is read through the post on each check, so the wait also holds if the post
        // changes its tactic. The step that ends the fight has already been run on return, and it
        // is the first calm one.
        return PasosHasta(defensa, [&] { return !puesto->tactica->EstaCombatiendo(); });
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> script = prueba::ValoresScript(valores);
        // The buffer is emptied first, so a text left by an earlier rejected parameter cannot pass
        // for the result of this one, and an accepted parameter shows an empty message.
        mensaje[0] = '\0';
        return objetivo->SetParam(script.data(), static_cast<int>(script.size()), mensaje,
                                  sizeof mensaje);
    }

    std::vector<std::unique_ptr<TRolTropa>> roles;
    char mensaje[128] = {};
};

// The cases run in order on one defence and build on each other. Script times turn into steps at
// 15 per 1000, so 2000 gives 30 and 3000 gives 45. The radius loses its fraction, so 49.9 is
// accepted as 49 while 50.0 and 0.5 are refused. Keywords are case-sensitive.
TEST_F(ObjetivoDefensaSemiCoordinadaTest, ParametersCheckTheirRanges) {
    auto* defensa = Defensa({});
    using prueba::TArgumentoScript;
    struct TCaso {
        // An initializer_list only views its values. They live as long as the table because the
        // braces initialise this member directly; a case filled in by assignment would be left
        // pointing at values already gone.
        std::initializer_list<TArgumentoScript> valores;
        int resultado;
        const char* mensaje;
        // Each case names the getter to read afterwards, so one loop can check different fields.
        int32_t (CObjetivoDefensaSemiCoordinada::*campo)() const;
        int32_t valor;
    } casos[] = {
        {{"TiempoAlertar", 500.0f},
         1,
         "El tiempo esta fuera de rango",
         &CObjetivoDefensaSemiCoordinada::DarTiempoAlerta,
         15},
        {{"TiempoAlertar", 1000.0f}, 0, "", &CObjetivoDefensaSemiCoordinada::DarTiempoAlerta, 15},
        {{"TiempoAlertar", 2000.0f}, 0, "", &CObjetivoDefensaSemiCoordinada::DarTiempoAlerta, 30},
        {{"TiempoIluminacion", 700000.0f},
         1,
         "El tiempo esta fuera de rango",
         &CObjetivoDefensaSemiCoordinada::DarTiempoIluminacion,
         15},
        {{"TiempoIluminacion", 3000.0f},
         0,
         "",
         &CObjetivoDefensaSemiCoordinada::DarTiempoIluminacion,
         45},
        {{"RadioIluminacion", 49.9f},
         0,
         "",
         &CObjetivoDefensaSemiCoordinada::DarRadioIluminacion,
         49},
        {{"RadioIluminacion", 50.0f},
         1,
         "El radio esta fuera de rango",
         &CObjetivoDefensaSemiCoordinada::DarRadioIluminacion,
         49},
        {{"RadioIluminacion", 0.5f},
         1,
         "El radio esta fuera de rango",
         &CObjetivoDefensaSemiCoordinada::DarRadioIluminacion,
         49},
        {{"Foo", 1.0f},
         1,
         "Parametro desconocido",
         &CObjetivoDefensaSemiCoordinada::DarRadioIluminacion,
         49},
        {{"tiempoalertar", 1000.0f},
         1,
         "Parametro desconocido",
         &CObjetivoDefensaSemiCoordinada::DarTiempoAlerta,
         30},
        {{"RadioIluminacion"},
         1,
         "Numero de parametros incorrecto",
         &CObjetivoDefensaSemiCoordinada::DarRadioIluminacion,
         49},
    };
    for (const TCaso& caso : casos) {
        // The first value of a case has to be the keyword, since std::get throws when the variant
        // holds another type.
        const std::string nombre = std::get<const char*>(*caso.valores.begin());
        EXPECT_EQ(Parametro(defensa, caso.valores), caso.resultado) << nombre;
        EXPECT_STREQ(mensaje, caso.mensaje) << nombre;
        // A refused case lists the value set before it. The misspelt tiempoalertar expects 30,
        // left by the accepted 2000 several rows above, so moving rows changes the expected
        // values.
        EXPECT_EQ((defensa->*caso.campo)(), caso.valor) << nombre;
    }
    EXPECT_EQ(Parametro(defensa, {"IluminarZonas", false}), 0);
    EXPECT_FALSE(defensa->DarIluminarZonas());
    EXPECT_EQ(Parametro(defensa, {"PuedeRetirarse", false}), 1) << "no base keyword";
}

// The first troop of key 2 brings a route and founds a patrol post. The second has the same key
// and no route, and still joins that patrol instead of making a holding post.
TEST_F(ObjetivoDefensaSemiCoordinadaTest, TroopsOfOneKeyShareThePostTheFirstOneMade) {
    CRuta* ruta = RutaMision(7, {CrearVector2D(10.0f, 10.0f), CrearVector2D(10.0f, 20.0f)},
                             RUTA_PING_PONG, "Ronda");
    CTropa* primera = Romana(10.0f, 10.0f);
    CTropa* segunda = Romana(12.0f, 10.0f);
    CTropa* libre = Romana(40.0f, 10.0f);
    auto* defensa = Registrar(new CObjetivoDefensaSemiCoordinada);
    ASSERT_EQ(defensa->Init(cerebro), 0);
    EXPECT_EQ(defensa->DarTiempoAlerta(), 150) << "no alert time given";
    Dar(defensa, primera, Rol(2, ruta));
    Dar(defensa, segunda, Rol(2));
    Dar(defensa, libre);
    defensa->Comenzar();

    const auto& puestos = defensa->DarPuestos();
    // Later lines index both posts, so a wrong count has to stop the test here.
    ASSERT_EQ(puestos.size(), 2u);
    EXPECT_EQ(puestos[0]->clave, 2);
    EXPECT_EQ(puestos[0]->tipo, PUESTO_PATRULLA);
    // The static_cast below is unchecked, so the kind is asserted first and a mismatch ends the
    // test before the cast.
    ASSERT_EQ(puestos[0]->tactica->GetTipo(), TACTICA_PATRULLAR_GRUPO);
    EXPECT_EQ(static_cast<CTacticaPatrullarGrupo*>(puestos[0]->tactica.get())->DarRuta(), ruta);
    EXPECT_TRUE(Lleva(puestos[0]->tactica.get(), segunda)) << "whatever route";
    EXPECT_EQ(puestos[1]->clave, 0) << "no role: post 0";
    EXPECT_EQ(puestos[1]->tipo, PUESTO_MANTENER);
    EXPECT_EQ(puestos[1]->tactica->GetTipo(), TACTICA_MANTENER_POSICION);
    EXPECT_NEAR(puestos[1]->punto.x, 40.0f, 1.0f) << "its place is where it stood at the start";
    EXPECT_FALSE(defensa->PuedeCederTropa(libre->DarHandle(), nullptr));
}

TEST_F(ObjetivoDefensaSemiCoordinadaTest, OnlyAFightFollowedByCalmCountsDownAndAFightRestartsIt) {
    CTropa* tropa = Romana(20.0f, 12.0f);
    auto* defensa = Defensa({tropa});
    // At 15 steps per 1000, 10000 gives a countdown of 150 steps, long enough for a second fight
    // to interrupt it.
    ASSERT_EQ(Parametro(defensa, {"TiempoAlertar", 10000.0f}), 0);
    const TPuestoSemiCoordinado& puesto = *defensa->DarPuestos()[0];
    Pasos(defensa, 30);
    // A post that has not fought rests at 0 with no alert raised, so a count of 0 alone does not
    // mean that the time ran out.
    EXPECT_EQ(puesto.cuentaAlerta, 0) << "never fought";
    EXPECT_FALSE(defensa->EstaAlertado());

    ASSERT_TRUE(Combate(defensa, tropa));
    EXPECT_EQ(puesto.cuentaAlerta, 149) << "the first calm step counts";
    Pasos(defensa, 5);
    EXPECT_EQ(puesto.cuentaAlerta, 144);
    ASSERT_TRUE(Combate(defensa, tropa));
    EXPECT_EQ(puesto.cuentaAlerta, 149) << "a new fight restarts it from the full time";
    // The count goes from 149 to 1 in these 148 steps, which is still no alert. The next step
    // takes it to 0 and raises it.
    Pasos(defensa, 148);
    EXPECT_FALSE(defensa->EstaAlertado());
    Pasos(defensa, 1);
    EXPECT_TRUE(defensa->EstaAlertado());
    EXPECT_TRUE(defensa->GetFlag("Alertado"));
    EXPECT_EQ(defensa->DarFase(), 0) << "nobody fights: no counter-attack yet";
    for (CCivilizacion* civilizacion : {roma, germania}) {
        EXPECT_EQ(civilizacion->DarZonasIluminadas().DarNumElementos(), 0) << "a single post";
    }
}

TEST_F(ObjetivoDefensaSemiCoordinadaTest, AlertedPostsCounterAttackTogetherAndReturnToTheirPosts) {
    CTropa* primera = Romana(15.0f, 12.0f);
    CTropa* segunda = Romana(45.0f, 12.0f);
    auto* defensa = Defensa({primera, segunda});
    ASSERT_EQ(Parametro(defensa, {"IluminarZonas", false}), 0);
    const auto& puestos = defensa->DarPuestos();
    ASSERT_TRUE(Combate(defensa, primera));
    ASSERT_TRUE(PasosHasta(defensa, [&] { return defensa->EstaAlertado(); }));
    // The alert alone does not send a post out; the counter-attack waits for the next fight.
    EXPECT_FALSE(puestos[1]->atacando);

    // The new enemies stand 4 from the first troop's starting place and 26 from the second's, so
    // the fight starts at the first post while the second is idle.
    Germana(19.0f, 12.0f, 4);
    ASSERT_TRUE(PasosHasta(defensa, [&] { return defensa->DarFase() == 1; }));
    EXPECT_TRUE(puestos[0]->tactica->EstaCombatiendo());
    EXPECT_FALSE(puestos[0]->atacando) << "the fighting post keeps its tactic";
    EXPECT_TRUE(puestos[1]->atacando) << "the idle post joins at the same step";
    EXPECT_EQ(puestos[1]->tactica->GetTipo(), TACTICA_LANZAR_ATAQUE_PUNTO);
    EXPECT_TRUE(Lleva(puestos[1]->tactica.get(), segunda));
    EXPECT_TRUE(defensa->GetFlag("Combatiendo"));

    // Mid-run, attacking: the record goes through unchanged.
    IdaYVuelta(defensa);

    // The head is read again each time because destroying a troop takes it off this list. A node
    // kept from the previous round would no longer be usable.
    while (germania->DarTropas().DarCabeza()) {
        mundo.DestruirTropa(germania->DarTropas().DarCabeza()->elemento);
    }
    // Every attack ends: the counter-attack tactics are marked finished once nobody fights.
    const bool vuelto = PasosHasta(defensa, [&] {
        if (!defensa->EstoyCombatiendo()) {
            for (const auto& puesto : puestos) {
                // Posts that kept their own tactic are left alone, as ending a holding tactic
                // would disturb a post that has nothing to return from.
                if (puesto->atacando) {
                    puesto->tactica->Finalizar();
                }
            }
        }
        return defensa->DarFase() == 0;
    });
    ASSERT_TRUE(vuelto);
    for (const auto& puesto : puestos) {
        EXPECT_FALSE(puesto->atacando);
        EXPECT_EQ(puesto->tactica->GetTipo(), TACTICA_MANTENER_POSICION);
    }
    // The troop has passed from the holding tactic to the attack and back, and must not be lost in
    // either change.
    EXPECT_TRUE(Lleva(puestos[1]->tactica.get(), segunda));
    EXPECT_TRUE(defensa->EstaAlertado()) << "the alert stays";
}

TEST_F(ObjetivoDefensaSemiCoordinadaTest, APostWhoseTroopsAreGoneGoes) {
    CTropa* primera = Romana(15.0f, 12.0f);
    CTropa* segunda = Romana(45.0f, 12.0f);
    auto* defensa = Defensa({primera, segunda});
    mundo.DestruirTropa(primera);
    Pasos(defensa, 2);
    ASSERT_EQ(defensa->DarPuestos().size(), 1u);
    // The remaining post moves to index 0 but keeps key 2: keys identify posts, positions in the
    // list do not.
    EXPECT_EQ(defensa->DarPuestos()[0]->clave, 2);
    EXPECT_FALSE(defensa->HaTerminado()) << "it never ends by itself";
}

TEST_F(ObjetivoDefensaSemiCoordinadaTest, ACutRecordOrAnUnknownPostKindLoadsNoPost) {
    auto* defensa = Defensa({Romana(15.0f, 12.0f), Romana(45.0f, 12.0f)});
    Pasos(defensa, 3);
    const prueba::TBytesArchivo bytes = Guardar(defensa);
    // Cuts fall at bytes 1, 8, 15 and so on, a sample spread over the whole record that keeps the
    // number of loads low.
    for (size_t corte = 1; corte < bytes.size(); corte += 7) {
        // Each cut loads into a new objective, so posts from an earlier load cannot affect the
        // check.
        CObjetivoDefensaSemiCoordinada leida;
        const prueba::TBytesArchivo cortado(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(corte));
        EXPECT_NE(Cargar(&leida, cortado), 0) << corte;
        EXPECT_TRUE(leida.DarPuestos().empty()) << corte;
    }

    // The bad kind sits in the second post, so the first has been read by the time the load fails,
    // and it must be dropped as well.
    defensa->DarPuestos()[1]->tipo = 7;
    const prueba::TBytesArchivo desconocido = Guardar(defensa);
    // The kind is put back at once because the defence is still registered and should not go on
    // with an invalid post.
    defensa->DarPuestos()[1]->tipo = PUESTO_MANTENER;
    CObjetivoDefensaSemiCoordinada leida;
    EXPECT_EQ(Cargar(&leida, desconocido), 1);
    EXPECT_TRUE(leida.DarPuestos().empty());
}

// The cells the fires light, and the visibility they leave: every civilization's lit zones and
// visibility map in index order.
class IluminacionDefensaTest : public ObjetivoDefensaSemiCoordinadaTest {
protected:
    // Two posts raise the alert with Roma's or Germania's player at this machine; the lit zones and
    // visibility maps of every side afterwards.
    prueba::TBytesArchivo Iluminar(CCivilizacion* local) {
        local->PonerLocal(true);
        // Which sides are human is the same in both runs. Only the local side changes, so a
        // difference in the bytes can come from nothing else.
        roma->PonerHumana(false);
        germania->PonerHumana(true);
        CTropa* primera = Romana(15.0f, 12.0f);
        // The troop that fights is listed first because Combate watches the first post.
        auto* defensa = Defensa({primera, Romana(45.0f, 12.0f)});
        EXPECT_TRUE(Combate(defensa, primera));
        EXPECT_TRUE(PasosHasta(defensa, [&] { return defensa->EstaAlertado(); }));
        const std::string ruta = prueba::RutaTemporal("defensa_semi", "vision");
        EXPECT_EQ(
            prueba::Pasar(ruta, true,
                          [&](CArchivo* archivo) {
                              CContextoSerializacion contexto;
                              contexto.PonerMundo(&mundo);
                              int resultado = 0;
                              // Both runs must write the sides in this same order, or equal worlds
                              // would give different bytes.
                              for (CCivilizacion* civilizacion : {roma, germania}) {
                                  auto& zonas = civilizacion->DarZonasIluminadas();
                                  for (int i = 0; i < zonas.DarNumElementos(); i++) {
                                      // Joining the results with |= still writes the remaining
                                      // records after a failure, and one non-zero result is enough
                                      // to fail the check on the total.
                                      resultado |= zonas[i]->Serializar(archivo, &contexto);
                                  }
                                  // A side may have no visibility map, in which case nothing is
                                  // written for it.
                                  if (CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad()) {
                                      resultado |= mapa->Serializar(archivo, &contexto);
                                  }
                              }
                              return resultado;
                          }),
            0);
        return prueba::Leer(ruta);
    }
};

TEST_F(IluminacionDefensaTest, EveryHumanSideSeesThePostsForTheLightTime) {
    Iluminar(roma);
    EXPECT_EQ(roma->DarZonasIluminadas().DarNumElementos(), 0) << "not human";
    auto& zonas = germania->DarZonasIluminadas();
    ASSERT_EQ(zonas.DarNumElementos(), 2) << "one per post";
    EXPECT_EQ(zonas[0]->radio, 15);
    // The zones are read right after the step that raised the alert, so the light time is still
    // the full 15 steps.
    EXPECT_EQ(zonas[0]->tiempo, 15);
    // The group moved while fighting, so the limit is loose: 30 is half way between the posts at
    // 15 and 45.
    EXPECT_LT(zonas[0]->posicion.x, 30.0f) << "at the first post's group, which fought near 15";
    EXPECT_NEAR(zonas[1]->posicion.x, 45.0f, 1.0f);
    EXPECT_GT(zonas[1]->celdas.DarNumElementos(), 0);
}

TEST_F(IluminacionDefensaTest, TwoLockStepWorldsWithDifferentLocalSidesLightTheSameCells) {
    const prueba::TBytesArchivo conRoma = Iluminar(roma);
    // The fixture's world is torn down and built again within one test. The first result is held
    // by value and survives this, while world pointers taken earlier do not, so germania is read
    // only after SetUp.
    TearDown();
    SetUp();
    EXPECT_EQ(Iluminar(germania), conRoma);
}

}  // namespace
