// The role compositions of fortress waves: quotas by weight, substitutes that build or transform
// for missing siege troops, kinds without roles, and the record.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ComposicionOleadaFortaleza.h"
#include "defs/DefUnidad.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "tests/ai/FortalezaPrueba.h"

// Runs CComposicionOleadaFortaleza on troops placed in a test world and checks whom it picks for a
// wave, in which role, and what its record keeps. A test adds troops through Candidata, which also
// lists their ids in candidatas, may replace a kind's roles through SoloRoles, and then calls
// ComponerOleadaFortaleza. That call replaces the selection, which Seleccionada and CuentaPorTipo
// read afterwards. The composition is started after the base fixture has made the brain and is
// ended before the base fixture goes.
class ComposicionOleadaTest : public FortalezaPrueba {
protected:
    void SetUp() override {
        FortalezaPrueba::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here. Without this the lines below would go on with a brain that may not be
        // set.
        if (HasFatalFailure()) {
            return;
        }
        // Roma's troop types have no pikemen: the equites stand for them here.
        AnyadirAGrupo("FORT_PIQUEROS", "EQUITE");
        // Init comes after the group has been extended, because the composition looks the groups
        // up while it starts. In the other order the pikemen would be missing from its roles and
        // from its transformable groups.
        ASSERT_EQ(composicion.Init(cerebro), 0);
    }
    void TearDown() override {
        // Ended in the reverse order of SetUp, while the brain it was started with still belongs
        // to a living fixture.
        composicion.End();
        FortalezaPrueba::TearDown();
    }

    // A group of Roma's troop types.
    CGrupoTipoTropa* Grupo(const char* nombre) const {
        // A missing group is reported here and still returned as null, since a function with a
        // result cannot use ASSERT. The report matters: a role with a null group is valid and
        // takes any troop, so a wrong name would otherwise quietly change what a test means.
        CGrupoTipoTropa* grupo = cerebro->DarDefTipoTropa()->BuscarGrupo(nombre);
        EXPECT_NE(grupo, nullptr) << nombre;
        return grupo;
    }
    // A troop of Roma's in the type's usual formation, among the candidates.
    CTropa* Candidata(const char* tipo, float x, float z, int32_t n = 8) {
        const TDefUnidad* unidad = BuscarDefUnidad(tipo);
        EXPECT_NE(unidad, nullptr) << tipo;
        // A type that is unknown or has no standard formation passes null as the formation, so
        // neither case is dereferenced here.
        const char* formacion = unidad && unidad->formacionEstandar
                                    ? unidad->formacionEstandar->identificador
                                    : nullptr;
        CTropa* tropa = Tropa(roma, tipo, x, z, n, formacion);
        // Only a troop that was really created becomes a candidate. Each call appends, so a test
        // that wants a fresh set must clear candidatas itself.
        if (tropa) {
            candidatas.push_back(tropa->DarHandle());
        }
        return tropa;
    }
    // Only this composition for the kind.
    void SoloRoles(int32_t clase, std::initializer_list<TElementoRol> roles) {
        // The reset comes first because AnyadirRol only adds. Left on top of the defaults, a role
        // of weight 1 would be one part in 97 instead of the whole wave.
        composicion.ReiniciarComposicion(clase);
        for (const TElementoRol& rol : roles) {
            composicion.AnyadirRol(clase, rol);
        }
    }
    // Finds the entry by troop pointer, and gives null when the troop was not picked. The result
    // points into the composition's own selection, so it has to be read before the next wave is
    // composed.
    const TTropaSeleccionada* Seleccionada(const CTropa* tropa) const {
        for (const TTropaSeleccionada& elegida : composicion.DarSeleccion()) {
            if (elegida.tropa == tropa) {
                return &elegida;
            }
        }
        return nullptr;
    }
    // A type that was not picked gets no entry at all, so comparing the whole map with an expected
    // one also fails on a type that should not be there.
    std::map<std::string, int> CuentaPorTipo() const {
        std::map<std::string, int> cuenta;
        for (const TTropaSeleccionada& elegida : composicion.DarSeleccion()) {
            cuenta[static_cast<const TDefUnidad*>(elegida.tropa->DarDefinicion())->tipo]++;
        }
        return cuenta;
    }

    CComposicionOleadaFortaleza composicion;
    std::vector<int32_t> candidatas;
    // The place that nearest is measured from in these tests. It lies near the map's corner, so
    // larger coordinates mean farther troops.
    const TVector2D punto = CrearVector2D(2.0f, 2.0f);
};

TEST_F(ComposicionOleadaTest, TheDefaultsWeighNinetySixWithTheSidesGroups) {
    for (int32_t clase = 0; clase < kNumComposicionesOleada; ++clase) {
        ASSERT_NE(composicion.DarComposicion(clase), nullptr) << clase;
        EXPECT_EQ(composicion.DarComposicion(clase)->pesoTotal, 96.0f) << clase;
    }
    const TComposicionRoles* asalto = composicion.DarComposicion(OLEADA_ASALTO_MURALLA);
    // Fatal, because the lines below index the roles up to 5.
    ASSERT_EQ(asalto->roles.size(), 6u);
    EXPECT_STREQ(asalto->roles[0].grupo->nombre, "FORT_ESCALAS");
    EXPECT_TRUE(asalto->roles[0].convertible);
    // A null group is how a role says that any troop will do.
    EXPECT_EQ(asalto->roles[5].grupo, nullptr);
    // Roma has no ballistas: that role of the open sweep takes any troop.
    EXPECT_EQ(composicion.DarComposicion(OLEADA_BARRIDO_RASO)->roles[2].grupo, nullptr);
    EXPECT_EQ(composicion.DarComposicion(OLEADA_ESPECIALES)->roles.size(), 5u);
    // The fixture gave Roma its pikemen group before the composition looked the groups up.
    ASSERT_EQ(composicion.DarGruposTransformables().size(), 2u);
    EXPECT_STREQ(composicion.DarGruposTransformables()[0]->nombre, "FORT_PIQUEROS");
    EXPECT_STREQ(composicion.DarGruposTransformables()[1]->nombre, "FORT_DISTANCIA");
}

TEST_F(ComposicionOleadaTest, KindNamesAreMatchedWithoutCaseAndUnknownOnesHaveNoKind) {
    // Only the exact word matches, apart from its case: "ataquepuerta" gives 3, while the near
    // misses "atacarpuerta" and "atacapuerta" give 5, the same as an empty or a null name.
    const struct {
        const char* nombre;
        int32_t clase;
    } casos[] = {{"AsaltoMuralla", 0}, {"barridomuralla", 1}, {"BARRIDORASO", 2},
                 {"atacarpuerta", 5}, {"atacapuerta", 5},  {"ataquepuerta", 3},
                 {"", 5},            {nullptr, 5}};
    for (const auto& caso : casos) {
        EXPECT_EQ(ClaseOleadaFortaleza(caso.nombre), caso.clase)
            << (caso.nombre ? caso.nombre : "null");
    }
}

// Each role's share is its weight times n over the total of 96, so for 12 troops it is the weight
// over 8 and for 4 troops the weight over 24. A share of 2.5 rounds to 2, and so does 1.5. The
// shares are rounded one by one and need not add up to n: 3+2+2+2+1+1 makes 11 of the 12 asked
// for.
TEST_F(ComposicionOleadaTest, QuotasAreTheWeightsSharesRoundedHalfToEven) {
    // Four troops of every role's group, in rows away from the point; an explorer nearest it is
    // what the role for any troop takes.
    const char* const tipos[] = {"ESCALA_ROMANA", "TORRE_ASALTO_ROMANA", "LEGIONARIO", "EQUITE",
                                 "SAGITARIO"};
    // The rows run over x 10 to 37 and z 6 to 22. Four troops of a type are more than the largest
    // quota, 3, so no role runs short and no substitute is needed.
    for (int fila = 0; fila < 5; ++fila) {
        for (int i = 0; i < 4; ++i) {
            Candidata(tipos[fila], 10.0f + 9.0f * static_cast<float>(i),
                      6.0f + 4.0f * static_cast<float>(fila));
        }
    }
    // About 1.4 from the point, against almost 9 for the nearest of the rows. In the wave of 4 it
    // is still left out, because the role for any troop has a quota of 0 there: quotas decide
    // before distance does.
    Candidata("EXPLORADOR_ROMANO", 3.0f, 3.0f, 1);
    const struct {
        int32_t n;
        std::map<std::string, int> esperado;
        size_t total;
    } casos[] = {
        {12,
         {{"ESCALA_ROMANA", 3},
          {"TORRE_ASALTO_ROMANA", 2},
          {"LEGIONARIO", 2},
          {"EQUITE", 2},
          {"SAGITARIO", 1},
          {"EXPLORADOR_ROMANO", 1}},
         11},
        {4, {{"ESCALA_ROMANA", 1}, {"TORRE_ASALTO_ROMANA", 1}, {"LEGIONARIO", 1}, {"EQUITE", 1}},
         4},
    };
    for (const auto& caso : casos) {
        // Starts false, so the true expected below must have been written by the call.
        bool sinFaltas = false;
        EXPECT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_ASALTO_MURALLA, candidatas, caso.n,
                                                        punto, true, &sinFaltas));
        // No shortfall means that every quota was filled, not that n was reached: it holds for the
        // wave of 11 as well.
        EXPECT_TRUE(sinFaltas);
        EXPECT_EQ(composicion.DarSeleccion().size(), caso.total) << caso.n;
        EXPECT_EQ(CuentaPorTipo(), caso.esperado) << caso.n;
        for (const TTropaSeleccionada& elegida : composicion.DarSeleccion()) {
            // A troop that fills a quota by its own type carries no role unit. rolA is set only on
            // substitutes.
            EXPECT_EQ(elegida.rolA, nullptr);
        }
    }
}

// Each case offers one possible substitute and one explorer as filler. The substitute takes a role
// for each full set of places its men can make, two at most in these cases, and whatever stays
// open goes to the nearest troop of any type.
TEST_F(ComposicionOleadaTest, StandInsBuildOrTransformWhenTheirMenCoverTheRole) {
    CGrupoTipoTropa* escalas = Grupo("FORT_ESCALAS");
    CGrupoTipoTropa* torres = Grupo("FORT_TORRE_ASALTO");
    const TDefUnidad* escala = BuscarDefUnidad("ESCALA_ROMANA");
    const TDefUnidad* torre = BuscarDefUnidad("TORRE_ASALTO_ROMANA");
    const struct {
        const char* caso;
        const char* tipo;  // the one substitute candidate
        int32_t hombres;
        std::vector<TElementoRol> roles;
        int32_t n;
        const TDefUnidad* rolA;  // null: not a substitute, the shortfall goes to any troop
        const TDefUnidad* rolB;
    } casos[] = {
        // Velites build; the ladders' standard formation has 5 places (the ladder and its four
        // bearers).
        {"builder", "VELITE", 5, {{1, escalas, true}}, 1, escala, nullptr},
        {"too few to build", "VELITE", 4, {{1, escalas, true}}, 1, nullptr, nullptr},
        // Sagittarii cannot build but may turn into light infantry.
        {"transformed", "SAGITARIO", 5, {{1, escalas, true}}, 1, escala, nullptr},
        // A tower's crew has 6 places: 12 men cover two towers, 11 only one.
        {"two roles", "VELITE", 12, {{1, torres, true}, {1, torres, true}}, 2, torre, torre},
        {"one role", "VELITE", 11, {{1, torres, true}, {1, torres, true}}, 2, torre, nullptr},
        // A role that is not convertible takes no substitute.
        {"not convertible", "VELITE", 5, {{1, escalas, false}}, 1, nullptr, nullptr},
    };
    // Troops of earlier cases stay in the world, so each case stands 8 farther along x than the
    // one before.
    float x = 4.0f;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Candidata appends, and an earlier case's troops must not be available to this one.
        candidatas.clear();
        // A lone explorer nearest the point neither builds nor transforms: it fills what is left.
        CTropa* relleno = Candidata("EXPLORADOR_ROMANO", x, 4.0f, 1);
        // At z 20 against the explorer's 4, the substitute is the farther of the two in every
        // case. When it is picked, its men are the reason and not its distance.
        CTropa* suplente = Candidata(caso.tipo, x, 20.0f, caso.hombres);
        x += 8.0f;
        // Done by hand because SoloRoles takes an initializer list and the case holds a vector.
        composicion.ReiniciarComposicion(OLEADA_ASALTO_MURALLA);
        for (const TElementoRol& rol : caso.roles) {
            composicion.AnyadirRol(OLEADA_ASALTO_MURALLA, rol);
        }
        // Covered means that the substitute fills all n roles: both of two, or the one of one. In
        // "one role", 11 men make one crew of 6 and leave 5, so the second tower stays open and
        // this is false.
        const bool cubierta = caso.rolB || (caso.rolA && caso.n == 1);
        // Starts as the opposite of what is expected, so a flag the call never wrote fails the
        // check.
        bool sinFaltas = !cubierta;
        EXPECT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_ASALTO_MURALLA, candidatas, caso.n,
                                                        punto, true, &sinFaltas));
        EXPECT_EQ(sinFaltas, cubierta);
        const TTropaSeleccionada* elegida = Seleccionada(suplente);
        if (caso.rolA) {
            ASSERT_NE(elegida, nullptr);
            EXPECT_EQ(elegida->rolA, caso.rolA);
            EXPECT_EQ(elegida->rolB, caso.rolB);
        }
        // The explorer goes exactly when a role is left open, since it is the nearest troop and
        // can stand for nothing.
        EXPECT_EQ(Seleccionada(relleno) != nullptr, !cubierta);
        for (const TTropaSeleccionada& otra : composicion.DarSeleccion()) {
            if (otra.tropa != suplente) {
                EXPECT_EQ(otra.rolA, nullptr);
            }
        }
    }
}

TEST_F(ComposicionOleadaTest, AQuotaTroopNeverGetsARoleUnit) {
    // Two roles of weight 1 in a wave of 2 give each a quota of one troop.
    SoloRoles(OLEADA_ASALTO_MURALLA,
              {{1, Grupo("FORT_MELEE_LIGERA"), false}, {1, Grupo("FORT_ESCALAS"), true}});
    // Sixteen men would be enough for three ladders of 5 places, so only their own quota keeps the
    // velites from standing in for the ladders.
    CTropa* velites = Candidata("VELITE", 4.0f, 4.0f, 16);
    // Too few to make the ladders' five places: they stand for nothing.
    CTropa* legionarios = Candidata("LEGIONARIO", 30.0f, 20.0f, 4);
    bool sinFaltas = true;
    EXPECT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_ASALTO_MURALLA, candidatas, 2, punto,
                                                    true, &sinFaltas));
    // The velites filled their own role; the ladders' shortfall went to any troop.
    EXPECT_FALSE(sinFaltas);
    ASSERT_EQ(composicion.DarSeleccion().size(), 2u);
    for (const CTropa* tropa : {velites, legionarios}) {
        ASSERT_NE(Seleccionada(tropa), nullptr);
        EXPECT_EQ(Seleccionada(tropa)->rolA, nullptr);
        EXPECT_EQ(Seleccionada(tropa)->rolB, nullptr);
    }
}

// The candidates stand about 4.2, 25.5 and 47.4 from the point, so a wave of 2 takes the first
// two, nearest first.
TEST_F(ComposicionOleadaTest, KindsWithoutRolesTakeTheNearestTroops) {
    CTropa* cerca = Candidata("LEGIONARIO", 5.0f, 5.0f);
    CTropa* media = Candidata("ESCALA_ROMANA", 20.0f, 20.0f);
    Candidata("SAGITARIO", 44.0f, 24.0f);
    composicion.ReiniciarComposicion(OLEADA_BARRIDO_MURALLA);
    // A reset kind keeps a composition, an empty one of weight 0. A kind beyond the compositions
    // has none and gives null, as the end of this test shows.
    EXPECT_EQ(composicion.DarComposicion(OLEADA_BARRIDO_MURALLA)->pesoTotal, 0.0f);
    // A reset kind, the kind no name gives, and kinds beyond the compositions.
    for (int32_t clase : {static_cast<int32_t>(OLEADA_BARRIDO_MURALLA),
                          static_cast<int32_t>(OLEADA_SIN_CLASE), 99, -1}) {
        SCOPED_TRACE(clase);
        bool sinFaltas = false;
        EXPECT_TRUE(composicion.ComponerOleadaFortaleza(clase, candidatas, 2, punto, true,
                                                        &sinFaltas));
        // Without roles there is no quota to miss, so this is true.
        EXPECT_TRUE(sinFaltas);
        ASSERT_EQ(composicion.DarSeleccion().size(), 2u);
        EXPECT_EQ(composicion.DarSeleccion()[0].tropa, cerca);
        EXPECT_EQ(composicion.DarSeleccion()[1].tropa, media);
        EXPECT_EQ(composicion.DarSeleccion()[1].rolA, nullptr);
        // Four are asked for and there are three candidates, so the call reports failure.
        EXPECT_FALSE(composicion.ComponerOleadaFortaleza(clase, candidatas, 4, punto, true));
        // A wave of none succeeds and leaves the selection empty, dropping what the earlier call
        // had picked.
        EXPECT_TRUE(composicion.ComponerOleadaFortaleza(clase, candidatas, 0, punto, true));
        EXPECT_TRUE(composicion.DarSeleccion().empty());
    }
    // Changing a kind beyond the compositions changes nothing.
    composicion.AnyadirRol(OLEADA_SIN_CLASE, {5, nullptr, false});
    EXPECT_EQ(composicion.DarComposicion(OLEADA_SIN_CLASE), nullptr);
}

TEST_F(ComposicionOleadaTest, LoneSpecialUnitsGoOnlyWhenAdmitted) {
    CTropa* centurion = Candidata("CENTURION_ROMANO", 4.0f, 4.0f, 1);
    // The test means something only if the centurion counts as a lone special unit.
    ASSERT_TRUE(centurion->EsUnidadEspecialSola());
    CTropa* legionarios = Candidata("LEGIONARIO", 30.0f, 20.0f);
    // The centurion is about 2.8 from the point and the legionaries about 33, so only the last
    // argument, which admits special units, can make the farther troop win.
    ASSERT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_SIN_CLASE, candidatas, 1, punto, false));
    EXPECT_EQ(composicion.DarSeleccion()[0].tropa, legionarios);
    ASSERT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_SIN_CLASE, candidatas, 1, punto, true));
    EXPECT_EQ(composicion.DarSeleccion()[0].tropa, centurion);
}

// The six default roles stay and the new weight joins the total, 96 + 6 = 102. Shares are taken of
// that total, so an added role makes every other role's share smaller.
TEST_F(ComposicionOleadaTest, AddedRolesRaiseTheTotal) {
    composicion.AnyadirRol(OLEADA_BARRIDO_RASO, {6, Grupo("FORT_ESCALAS"), true});
    EXPECT_EQ(composicion.DarComposicion(OLEADA_BARRIDO_RASO)->pesoTotal, 102.0f);
    EXPECT_EQ(composicion.DarComposicion(OLEADA_BARRIDO_RASO)->roles.size(), 7u);
}

TEST_F(ComposicionOleadaTest, TheRecordLoadsAsItWasSaved) {
    SoloRoles(OLEADA_ASALTO_MURALLA,
              {{1, Grupo("FORT_MELEE_PESADA"), false}, {1, Grupo("FORT_ESCALAS"), true}});
    // Left without roles where the default weighs 96, so the 0 checked after loading can only come
    // from the record.
    composicion.ReiniciarComposicion(OLEADA_ATAQUE_PUERTA);
    Candidata("VELITE", 4.0f, 4.0f, 16);
    Candidata("LEGIONARIO", 30.0f, 20.0f);
    ASSERT_TRUE(composicion.ComponerOleadaFortaleza(OLEADA_ASALTO_MURALLA, candidatas, 2, punto,
                                                    false));
    ASSERT_EQ(composicion.DarSeleccion().size(), 2u);
    const std::string ruta = prueba::RutaTemporal("composicion_oleada", "registro");
    // Writes or reads the record through one file, with a new context for each pass. The context
    // carries the brain the record is tied to. The result is 0 on success.
    const auto pasar = [&](CComposicionOleadaFortaleza* c, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return c->Serializar(archivo, &contexto); });
    };
    ASSERT_EQ(pasar(&composicion, true), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // Init is not called on it: loading alone has to leave it started.
    CComposicionOleadaFortaleza leida;
    ASSERT_EQ(pasar(&leida, false), 0);
    EXPECT_TRUE(leida.EstaIniciada());
    EXPECT_FALSE(leida.DarAdmitirEspeciales());
    EXPECT_EQ(leida.DarSeleccion().size(), 2u);
    EXPECT_EQ(leida.DarComposicion(OLEADA_ATAQUE_PUERTA)->pesoTotal, 0.0f);
    ASSERT_EQ(pasar(&leida, true), 0);
    // Saving the loaded copy must give the same bytes, which also covers fields that the checks
    // above do not read. The first bytes were copied out before this pass wrote over the file.
    EXPECT_EQ(prueba::Leer(ruta), bytes);

    // A record cut short: refused, nothing kept.
    prueba::TBytesArchivo danyado = bytes;
    danyado.resize(danyado.size() - 40);
    prueba::Escribir(ruta, danyado);
    CComposicionOleadaFortaleza rota;
    EXPECT_EQ(pasar(&rota, false), 1);
    EXPECT_FALSE(rota.EstaIniciada());
    EXPECT_TRUE(rota.DarSeleccion().empty());
    // After a refused load even kind 0 has no composition, so nothing read before the cut remains.
    EXPECT_EQ(rota.DarComposicion(0), nullptr);
    std::remove(ruta.c_str());
}
