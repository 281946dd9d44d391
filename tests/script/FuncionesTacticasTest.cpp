// The built-ins for computer players' tactics, direct troop orders and the mission's routes,
// over the sample mission in play and through the registration table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/analysis/RegistroRutas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaAtacarTropas.h"
#include "ai/groups/Batallon.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaBatallon.h"
#include "base/Archivo.h"
#include "script/ArgumentosScript.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

using Lineas = std::vector<std::string>;

// Drives the tactic, troop-order and route built-ins by their script names and checks two results:
// the state left in the mission's objects and the exact diagnostic lines. SetUp gives each test a
// strategy handle, which CrearTactica puts first in the argument list; the returned tactic handle
// then goes into later script calls, while Tactica and Tropas look behind it at the engine object.
// Diagnosticos empties what it returns, so each check covers only the calls since the previous
// one. The last tests skip the script layer and ask the route registry directly, to pin down its
// return codes and what it does with its output parameters.
class TacticasTest : public FuncionesIAPrueba {
protected:
    TacticasTest() : FuncionesIAPrueba("tacticas") {}

    void SetUp() override {
        FuncionesIAPrueba::SetUp();
        estrategia = NuevaEstrategia();
    }
    // The strategy and the kind name are put in front, so argumentos holds just what follows the
    // kind. A refused creation comes back as a null handle, which callers must test before they
    // use Tactica or Tropas.
    CHandle* CrearTactica(const char* tipo, const std::vector<CValorScript>& argumentos = {}) {
        std::vector<CValorScript> valores = {Handle(estrategia), Texto(tipo)};
        valores.insert(valores.end(), argumentos.begin(), argumentos.end());
        return LlamarHandle("CrearTactica", valores);
    }
    // The cast is unchecked: the handle must be a non-null tactic handle. Passing the strategy
    // handle here would be undefined behaviour, unlike passing it to a built-in, which checks the
    // type and refuses it.
    static CTactica* Tactica(CHandle* handle) {
        return static_cast<CHandleTrgTactica*>(handle)->DarTactica();
    }
    // The ids of the troops the tactic holds, in its order.
    static std::vector<int32_t> Tropas(CHandle* handle) {
        // The engine list is copied into a vector so that gtest can compare it with a literal,
        // order included, and print it on failure.
        CLista<int32_t> lista;
        Tactica(handle)->GetTropas(&lista);
        std::vector<int32_t> ids;
        for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }
    // There is no flag for the offensive attitude; it is the absence of the defensive bit. The
    // name must belong to a troop of the mission, as nothing here checks for null.
    bool Ofensiva(const char* tropa) {
        return (Tropa(tropa)->DarCerebro()->DarFlags() & CEREBRO_DEFENSIVO) == 0;
    }
    // A new route of that name at the end of the mission's bank, counted as the bank's reader
    // counts what it read.
    CRuta* NuevaRuta(const char* nombre) {
        CRegistroRutas* registro = mundo.DarRegistroRutas();
        CRuta* ruta = registro->NuevaRuta();
        // A gtest ASSERT returns without a value, so it cannot be used in a function that returns
        // a pointer. The failure is recorded here, the branch below avoids the null dereference,
        // and callers assert on the result themselves.
        EXPECT_NE(ruta, nullptr);
        if (ruta) {
            EXPECT_EQ(ruta->PonerNombre(nombre), 0);
            registro->PonerNumRutasLeidas(registro->DarNumRutas());
        }
        return ruta;
    }

    CHandle* estrategia = nullptr;
};

// Covers the ways to fill a tactic (one troop, a group, a whole civilization), then its attachment
// to the strategy, then its parameters. The diagnostics are checked once before the deliberate
// misuses, which proves that the refusals up to that point are silent.
TEST_F(TacticasTest, TacticsAreMadeByKindAndTakeTroops) {
    CHandle* patrulla = CrearTactica("PatrullarGrupo", {Texto("RondaVado")});
    CHandle* refugio = CrearTactica("TacticaProtegerse");
    ASSERT_NE(patrulla, nullptr);
    ASSERT_NE(refugio, nullptr);
    EXPECT_STREQ(Tactica(patrulla)->GetName(), "CTacticaPatrullarGrupo");
    EXPECT_STREQ(Tactica(refugio)->GetName(), "CTacticaProtegerse");
    EXPECT_EQ(Tactica(patrulla)->DarCivilizacion(), barbaros);

    // The call answers true even for an unknown name and leaves no diagnostic, so the empty troop
    // list is the one sign that nothing was added.
    EXPECT_TRUE(LlamarBool("AnyadirTropaATactica", {Handle(patrulla), Texto("Vigia"), Real(2.7f)}));
    EXPECT_TRUE(Tropas(patrulla).empty()) << "a misspelt troop adds nothing";
    EXPECT_TRUE(LlamarBool("AnyadirTropaATactica", {Handle(patrulla), Texto("Vigias"), Real(2.7f)}));
    EXPECT_TRUE(LlamarBool("AnyadirTropaATactica",
                           {Handle(refugio), Texto("JefeCastro"), Real(2.7f)}));
    EXPECT_EQ(Tropas(patrulla), std::vector<int32_t>{Tropa("Vigias")->DarHandle()});
    EXPECT_EQ(Tropas(refugio), std::vector<int32_t>{Tropa("JefeCastro")->DarHandle()});
    // A strategy handle where a tactic is expected gives a plain false.
    EXPECT_FALSE(LlamarBool("AnyadirTropaATactica", {Handle(estrategia), Texto("Vigias")}));

    // An unknown group is reported as false, in contrast to the misspelt troop above, which still
    // returned true.
    EXPECT_FALSE(LlamarBool("AnyadirGrupoATactica", {Handle(refugio), Texto("NadieLoLleva")}));
    EXPECT_TRUE(LlamarBool("AnyadirGrupoATactica", {Handle(refugio), Texto("Defensores")}));
    // JefeCastro was already in, and Defensores brings its two troops: 1 + 2 = 3.
    EXPECT_EQ(Tropas(refugio).size(), 3u);

    CHandle* todas = CrearTactica("TacticaEmboscar");
    ASSERT_NE(todas, nullptr);
    EXPECT_TRUE(LlamarBool("AnyadirTropasCivilizacionATactica",
                           {Handle(todas), Handle(HandleCiv("Barbaros"))}));
    // Adding 0u makes the count unsigned, so the comparison with size() does not mix signed and
    // unsigned values.
    EXPECT_EQ(Tropas(todas).size(), barbaros->DarTropas().DarNumElementos() + 0u);
    // The side must come as a civilization handle; its name as text is refused even though a side
    // of that name exists.
    EXPECT_FALSE(LlamarBool("AnyadirTropasCivilizacionATactica", {Handle(todas), Texto("Barbaros")}));

    // Creating a tactic with a strategy does not put it in that strategy's list. Three tactics
    // have been made by now, yet the list below holds just the one that AnyadirTactica was given.
    EXPECT_TRUE(LlamarBool("AnyadirTactica", {Handle(estrategia), Handle(patrulla)}));
    EXPECT_EQ(DarEstrategiaConTacticas(Estrategia(estrategia))->DarTacticas(),
              (std::vector<CTactica*>{Tactica(patrulla)}));
    EXPECT_TRUE(Tactica(patrulla)->EstaActiva());
    // The script's MoverFisico parameter ends up as the PAREJA_CORRER option of the tactic's
    // battalion, so the check has to go through the battalion's parameters. The cast relies on the
    // patrol being a CTacticaBatallon.
    Llamar("SetParamTactica", {Handle(patrulla), Texto("MoverFisico"), Logico(true)});
    EXPECT_TRUE(static_cast<CTacticaBatallon*>(Tactica(patrulla))
                    ->DarBatallon()
                    ->DarParametros()
                    ->TieneOpcion(PAREJA_CORRER));
    EXPECT_FALSE(LlamarBool("TacticaGetParamBOOL", {Handle(patrulla), Texto("Alertado")}));
    EXPECT_TRUE(Diagnosticos().empty());

    // Three misuses, one diagnostic each, in call order: too few arguments, a text in the
    // strategy's place, and a strategy in the tactic's place.
    EXPECT_EQ(LlamarHandle("CrearTactica", {Handle(estrategia)}), nullptr);
    EXPECT_EQ(LlamarHandle("CrearTactica", {Texto("Huir"), Texto("Huir")}), nullptr);
    // The parameter's name and value are missing as well, but the wrong handle type is what gets
    // reported.
    Llamar("SetParamTactica", {Handle(estrategia)});
    EXPECT_EQ(Diagnosticos(),
              (Lineas{"CrearTactica necesita al menos el nombre de la tactica y una civilizacion",
                      "CrearTactica() -> El primer parametro no es una estrategia",
                      "El parametro 0 no es un handle de tipo Tactica"}));
}

// Each row makes one tactic and expects either a type and silence, or a null handle and exactly
// one message.
TEST_F(TacticasTest, KindsWithTheirOwnClassReadTheirArgumentsOrSayWhatIsWrong) {
    struct TCaso {
        std::vector<CValorScript> argumentos;  // after the kind name
        const char* tipo;
        int32_t tipoTactica;  // 0: none made
        // Null in rows that succeed. Rows with type 0 must set it, because the loop builds a
        // std::string from it and a null pointer there is undefined behaviour.
        const char* mensaje;
    };
    // A kind name as long as a script text may be: its message is cut to the caller's text.
    const std::string largo(2000, 'x');
    // Both long strings must outlive the table, which keeps just their c_str() pointers. The cut
    // falls among the x's, so the closing "] no reconocida!!!!" is not expected; the minus one
    // leaves room for the terminating zero.
    const std::string mensajeLargo = ("Táctica [" + largo).substr(0, kLongitudMensajeIA - 1);
    // Kind names match in any case. AtacarPunto has two forms: with four arguments they are group,
    // power, x and z, and the message names the bad position counted after the kind; with fewer,
    // the first two must be numbers and a third is ignored. Texts such as "9" and booleans are not
    // converted to numbers. AtacarTropas accepts a number between troop names but rejects an
    // unknown name. MantenerPosicion takes no arguments or two numbers, so one alone is an error.
    const TCaso casos[] = {
        {{Texto("RondaVado")}, "patrullargrupo", TACTICA_PATRULLAR_GRUPO, nullptr},
        {{Texto("Vado")}, "huir", 0, "Táctica [huir] no reconocida!!!!"},
        {{}, largo.c_str(), 0, mensajeLargo.c_str()},
        {{Real(7.0f), Real(9.0f)}, "AtacarPunto", TACTICA_ATACAR_PUNTO, nullptr},
        {{Real(7.0f), Real(9.0f), Texto("sobra")}, "atacarpunto", TACTICA_ATACAR_PUNTO, nullptr},
        {{Real(7.0f), Texto("9")}, "AtacarPunto", 0,
         "CrearTacticaAtacarPunto::Número de parámetros erróneo"},
        {{Real(7.0f)}, "AtacarPunto", 0, "CrearTacticaAtacarPunto::Número de parámetros erróneo"},
        {{Real(1.0f), Real(100.0f), Real(7.0f), Real(9.0f)}, "AtacarPunto", 0,
         "CrearTacticaAtacarPunto::El parámetro[0] no es de tipo cadena"},
        {{Texto("Nadie"), Real(100.0f), Real(7.0f), Real(9.0f)}, "AtacarPunto", 0,
         "CrearTacticaAtacarPunto::El grupo [Nadie] no existe"},
        {{Texto("Defensores"), Texto("x"), Real(7.0f), Real(9.0f)}, "AtacarPunto", 0,
         "CrearTacticaAtacarPunto::El parámetro[1] no es de tipo número"},
        {{Texto("Defensores"), Real(1.0f), Real(7.0f), Logico(true)}, "AtacarPunto", 0,
         "CrearTacticaAtacarPunto::El parámetro[2,3] no es de tipo número"},
        {{Texto("Vigias"), Real(2.0f), Texto("JefeCastro")}, "AtacarTropas",
         TACTICA_ATACAR_TROPAS, nullptr},
        {{Texto("Vigias"), Texto("Nadie")}, "AtacarTropas", 0,
         "CrearTacticaAtacarTropas: La tropa Nadie no existe"},
        {{Real(10.0f), Real(12.0f), Texto("Aldea")}, "AtacarPorPuente", TACTICA_ATACAR_POR_PUENTE,
         nullptr},
        {{Real(10.0f), Real(12.0f)}, "AtacarPorPuente", 0,
         "CrearTacticaAtacarPorPuente: número de parámetros incorrecto"},
        {{Real(10.0f), Texto("12"), Texto("Aldea")}, "AtacarPorPuente", 0,
         "CrearTacticaAtacarPorPuente: tipo de params incorrecto"},
        {{Real(10.0f), Real(12.0f), Texto("Vigias")}, "AtacarPorPuente", 0,
         "CrearTacticaAtacarPorPuente: El pueblo Vigias no existe"},
        {{}, "mantenerposicion", TACTICA_MANTENER_POSICION, nullptr},
        {{Real(7.0f), Real(9.0f)}, "MantenerPosicion", TACTICA_MANTENER_POSICION, nullptr},
        {{Real(7.0f)}, "MantenerPosicion", 0,
         "CrearTacticaMantenerPosicion::Número de parámetros erroneo!!!!!!!!!!!!!!!"},
        {{Real(7.0f), Texto("9")}, "MantenerPosicion", 0,
         "CrearTacticaMantenerPosicion::Número de parámetros erroneo!!!!!!!!!!!!!!!"},
        {{Texto("JefeCastro"), Texto("Barbaros")}, "ReclutarTropas", TACTICA_RECLUTAR_TROPAS,
         nullptr},
        {{Texto("Nadie"), Texto("Barbaros")}, "reclutartropas", 0,
         "CrearTacticaReclutarTropas: La tropa Nadie no existe"},
        {{Texto("JefeCastro"), Texto("Nadie")}, "ReclutarTropas", 0,
         "CrearTacticaReclutarTropas: La civilizacion Nadie no existe"},
    };
    for (const TCaso& caso : casos) {
        std::vector<CValorScript> valores = {Handle(estrategia), Texto(caso.tipo)};
        valores.insert(valores.end(), caso.argumentos.begin(), caso.argumentos.end());
        CHandle* handle = LlamarHandle("CrearTactica", valores);
        // Read once per row and kept, since reading empties the record; a message can then neither
        // leak into the next row nor be lost between the checks below.
        const std::vector<std::string> lineas = Diagnosticos();
        if (!caso.tipoTactica) {
            EXPECT_EQ(handle, nullptr) << caso.mensaje;
            EXPECT_EQ(lineas, Lineas{caso.mensaje});
            continue;
        }
        // This has to stop the test, because the handle is dereferenced on the next line.
        ASSERT_NE(handle, nullptr) << caso.tipo;
        CTactica* tactica = static_cast<CHandleTrgTactica*>(handle)->DarTactica();
        EXPECT_EQ(tactica->GetTipo(), caso.tipoTactica);
        EXPECT_TRUE(tactica->EstaActiva());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(lineas.empty()) << lineas.front();
    }
}

// The built-in walks the group in list order, skips troops already marked as taken, and stops once
// the power gathered reaches the power asked for. The expectations therefore depend on which troop
// comes first.
TEST_F(TacticasTest, APointAttackTakesTheFreeTroopsOfAGroupUpToThePowerWanted) {
    const TGrupoTropas* grupo = mundo.DarDatosIA()->BuscarGrupo("Defensores");
    ASSERT_NE(grupo, nullptr);
    std::vector<CTropa*> tropas;
    // The troops are collected in the group's own order, so tropas[0] is the first one the
    // built-in considers. The list holds handles, which the entity table turns into objects.
    for (const auto* nodo = grupo->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        tropas.push_back(static_cast<CTropa*>(mundo.DarTablaEntes().BuscarHandle(nodo->elemento)));
    }
    ASSERT_EQ(tropas.size(), 2u);
    // A troop that joins a tactic stays marked, so without this reset the troops taken in one row
    // would be unavailable in the next.
    const auto Libres = [&] {
        for (CTropa* tropa : tropas) {
            tropa->PonerMarcaIA(false);
        }
    };
    // The x of 300 lies beyond the map on purpose: the form with a group keeps the point as given,
    // which the loop checks.
    const auto Crear = [&](float potencia) {
        CHandle* handle = LlamarHandle("CrearTactica", {Handle(estrategia), Texto("AtacarPunto"),
                                                        Texto("Defensores"), Real(potencia),
                                                        Real(300.0f), Real(9.0f)});
        EXPECT_NE(handle, nullptr);
        return static_cast<CTacticaAtacarPunto*>(
            static_cast<CHandleTrgTactica*>(handle)->DarTactica());
    };
    // The power is measured rather than written in, so the rows hold whatever the troop's strength
    // is. It must be at least 1, or the row that asks for exactly this power would fall under the
    // rule that nobody joins below 1.
    const float primera = float(PotenciaTropa(tropas[0]));
    ASSERT_GE(primera, 1.0f);
    struct TCaso {
        float potencia;
        bool primeraReservada;
        bool conPrimera;
        bool conSegunda;
    };
    // With a first troop of power 40, asking for 40 takes it and stops, while asking for 41 leaves
    // 1 missing and takes the second too. Asking for 10000 with the first one reserved takes just
    // the second.
    const TCaso casos[] = {
        {10000.0f, true, false, true},      // a troop the script took is left alone
        {primera, false, true, false},      // reached: the walk stops before the next
        {primera + 1.0f, false, true, true},
        {0.5f, false, false, false},        // below 1 nobody joins
    };
    for (const TCaso& caso : casos) {
        Libres();
        // The reservation must follow Libres, which would otherwise wipe it.
        tropas[0]->PonerMarcaIA(caso.primeraReservada);
        CTacticaAtacarPunto* tactica = Crear(caso.potencia);
        EXPECT_EQ(tactica->ContieneTropa(tropas[0]->DarHandle()), caso.conPrimera) << caso.potencia;
        EXPECT_EQ(tactica->ContieneTropa(tropas[1]->DarHandle()), caso.conSegunda) << caso.potencia;
        EXPECT_EQ(tropas[1]->DarMarcaIA(), caso.conSegunda) << "marked taken when it joins";
        EXPECT_FLOAT_EQ(tactica->DarPunto().x, 300.0f) << "not kept inside the map";
    }

    // Without a group the point is kept inside the map.
    CHandle* fuera = LlamarHandle("CrearTactica", {Handle(estrategia), Texto("AtacarPunto"),
                                                   Real(-5.0f), Real(9.0f)});
    ASSERT_NE(fuera, nullptr);
    EXPECT_GE(static_cast<CTacticaAtacarPunto*>(static_cast<CHandleTrgTactica*>(fuera)->DarTactica())
                  ->DarPunto()
                  .x,
              0.0f);
    EXPECT_TRUE(Diagnosticos().empty());
}

// In a hunt the third argument of AnyadirTropaATactica selects the squad, so the test looks at the
// squads and not at the flat troop list.
TEST_F(TacticasTest, AHuntTakesTheRoleAsTheTroopsSquad) {
    CHandle* handle = CrearTactica("CazaYCaptura");
    ASSERT_NE(handle, nullptr);
    auto* caza = dynamic_cast<CTacticaCazaYCaptura*>(
        static_cast<CHandleTrgTactica*>(handle)->DarTactica());
    ASSERT_NE(caza, nullptr);
    EXPECT_TRUE(LlamarBool("AnyadirTropaATactica", {Handle(handle), Texto("Vigias"), Real(2.7f)}));
    ASSERT_EQ(caza->DarEscuadras().size(), 1u);
    // The role 2.7 is cut to 2; rounding would have given squad 3.
    EXPECT_EQ(caza->DarEscuadras()[0].clave, 2);
    EXPECT_EQ(caza->DarEscuadras()[0].batallon->NumTropas(), 1);
}

// Writes a tactic through its handle, loads it into a blank handle, writes that again and compares
// the bytes; then it damages the record in three ways and expects each load to fail.
TEST_F(TacticasTest, AScriptHeldTacticComesBackFromItsHandleByteForByte) {
    CHandle* mostrar = CrearTactica("PatrullarGrupo", {Texto("RondaVado")});
    ASSERT_NE(mostrar, nullptr);
    ASSERT_TRUE(LlamarBool("AnyadirTropaATactica", {Handle(mostrar), Texto("Vigias"), Real(2.0f)}));
    // Ending the tactic before it is saved lets the load prove that the finished state travels
    // with it; a newly made tactic would not show whether that state was read or just defaulted.
    Tactica(mostrar)->Finalizar();
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    const std::string ruta = prueba::RutaTemporal("tacticas", "handle");
    // One Serializar serves both directions, and the flag decides whether the file is written or
    // read. Zero means success.
    const auto Pasar = [&](CHandle* handle, bool escribir) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* a) { return handle->Serializar(a, &contexto); });
    };
    ASSERT_EQ(Pasar(mostrar, true), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The handle's number, the civilization (presence, id), then presence and type.
    constexpr size_t kPosicionTipo = 10;
    // At least 15 bytes are needed: byte 10 must exist here, and it must still exist after the
    // four-byte cut made further down, which leaves 11 or more.
    ASSERT_GT(bytes.size(), kPosicionTipo + 4);
    EXPECT_EQ(bytes[kPosicionTipo], TACTICA_PATRULLAR_GRUPO);

    // This handle starts with nothing but the script world, so whatever tactic it holds afterwards
    // came from the file.
    CHandleTrgTactica leido(entorno.DarMundoScript());
    ASSERT_EQ(Pasar(&leido, false), 0);
    CTactica* tactica = Tactica(&leido);
    ASSERT_NE(tactica, nullptr);
    EXPECT_STREQ(tactica->GetName(), "CTacticaPatrullarGrupo");
    EXPECT_TRUE(tactica->EstaActiva());
    EXPECT_TRUE(tactica->HaTerminado());
    EXPECT_EQ(tactica->DarCivilizacion(), barbaros) << "bound to its side's brain";
    EXPECT_EQ(Tropas(&leido), Tropas(mostrar));
    // Comparing with the original alone would also pass if both lists were empty, so the expected
    // troop is named as well.
    EXPECT_EQ(Tropas(&leido), std::vector<int32_t>{Tropa("Vigias")->DarHandle()});
    ASSERT_EQ(Pasar(&leido, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), bytes);

    // A type no class answers, or a record cut short, fails the load, leaving no tactic.
    std::vector<prueba::TBytesArchivo> rotos;
    // These are the values just outside the valid range, one below the first type and one above
    // the last.
    for (uint8_t tipo : {uint8_t(0), uint8_t(kNumTiposTactica + 1)}) {
        rotos.push_back(bytes);
        rotos.back()[kPosicionTipo] = tipo;
    }
    rotos.emplace_back(bytes.begin(), bytes.end() - 4);
    for (const prueba::TBytesArchivo& otro : rotos) {
        prueba::Escribir(ruta, otro);
        // A new handle for each record ensures that the null tactic checked below is the result of
        // this load and not of an earlier one.
        CHandleTrgTactica roto(entorno.DarMundoScript());
        EXPECT_NE(Pasar(&roto, false), 0) << otro.size();
        EXPECT_EQ(roto.DarTactica(), nullptr);
    }
}

// Goes through the attitude switches, the physical-movement and AI marks, and the change of side,
// and then through the diagnostics for names that do not exist.
TEST_F(TacticasTest, TroopSwitchesAndAttitudesFollowTheScript) {
    struct Caso {
        const char* funcion;
        const char* nombre;
        bool valor;
        // Both expected attitudes describe the state after this row's call, and the rows build on
        // each other. The third row turns JefeCastro defensive, and the fourth still expects that
        // because it addresses another group.
        bool ofensivaVigias;
        bool ofensivaJefe;
    };
    // Vigias are warriors that are always aggressive: they never turn defensive.
    const Caso casos[] = {
        {"SetActitudAgresiva", "JefeCastro", true, true, true},
        {"SetActitudAgresiva", "Vigias", false, true, true},
        {"SetActitudAgresiva", "JefeCastro", false, true, false},
        {"SetActitudAgresivaGrupo", "Vigias", true, true, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Llamar(caso.funcion, {Texto(caso.nombre), Logico(caso.valor)}).DarTipo(),
                  SCRIPT_VOID);
        EXPECT_EQ(Ofensiva("Vigias"), caso.ofensivaVigias) << caso.funcion << " " << caso.nombre;
        EXPECT_EQ(Ofensiva("JefeCastro"), caso.ofensivaJefe) << caso.funcion << " " << caso.nombre;
    }

    // SetMoverFisicoTropa and its group version act on the lowest bit of the troop's options; one
    // is checked setting it, the other leaving it clear on a member of the group.
    Llamar("SetMoverFisicoTropa", {Texto("JefeCastro"), Logico(true)});
    EXPECT_EQ(Tropa("JefeCastro")->DarOpciones() & 1u, 1u);
    Llamar("SetMoverFisicoGrupoTropas", {Texto("Defensores"), Logico(false)});
    EXPECT_EQ(Tropa("GuardiaPuerta")->DarOpciones() & 1u, 0u);
    // This is the same mark that keeps a troop out of a group's point attack, so a script can
    // reserve a troop by setting it.
    Llamar("TropaActivarIA", {Texto("Vigias"), Logico(true)});
    EXPECT_EQ(Tropa("Vigias")->DarMarcaIA(), 1);
    // The flag may be left out; the mark then still reads 1 and no diagnostic appears.
    Llamar("TropaActivarIA", {Texto("Vigias")});
    EXPECT_EQ(Tropa("Vigias")->DarMarcaIA(), 1);
    EXPECT_TRUE(Diagnosticos().empty());

    // Each call fails on a different lookup: troop, group, troop with a brain, civilization. In
    // the last one the group Vigias exists, so the complaint is about the side.
    Llamar("TropaIrAPunto", {Texto("Nadie"), Real(1.0f), Real(1.0f)});
    Llamar("SetActitudAgresivaGrupo", {Texto("NoGrupo"), Logico(true)});
    Llamar("TropaAbortaRutaPredefinida", {Texto("Nadie")});
    EXPECT_FALSE(LlamarBool("AnyadirGrupoTropasACivilizacion", {Texto("Vigias"), Texto("Nadie")}));
    EXPECT_EQ(Diagnosticos(), (Lineas{"La tropa Nadie no existe", "El grupo NoGrupo no existe",
                                      "La tropa Nadie no existe o no tiene inteligencia",
                                      "La civilización Nadie no existe"}));
    EXPECT_TRUE(LlamarBool("AnyadirGrupoTropasACivilizacion", {Texto("Vigias"), Texto("Romanos")}));
    EXPECT_EQ(Tropa("Vigias")->DarCivilizacion(), romanos);
}

TEST_F(TacticasTest, ATroopMovesToAPointAndAGroupAttacksTheEnemiesInAZone) {
    // Being idle at the start is a precondition; otherwise the check after the order would prove
    // nothing.
    ASSERT_TRUE(EstaTropaQuieta(Tropa("JefeCastro")));
    Llamar("TropaIrAPunto", {Texto("JefeCastro"), Real(45.0f), Real(45.0f)});
    EXPECT_FALSE(EstaTropaQuieta(Tropa("JefeCastro")));

    Llamar("AtacarEnemigosEnZona", {Texto("Defensores"), Texto("Vado")});
    EXPECT_TRUE(Diagnosticos().empty()) << "no enemy in the ford: nothing";
    // Explorador is moved into the ford so that the same call, which did nothing a moment ago, now
    // finds an enemy.
    Tropa("Explorador")->Colocar(CrearVector2D(25.0f, 32.0f), false);
    // The group is turned defensive first, so the offensive attitude seen afterwards can only come
    // from the attack order.
    Llamar("SetActitudAgresivaGrupo", {Texto("Defensores"), Logico(false)});
    // Noted before the order because the promise covers idle troops; if the guard is already busy,
    // its movement is not checked.
    const bool quieta = EstaTropaQuieta(Tropa("GuardiaPuerta"));
    Llamar("AtacarEnemigosEnZona", {Texto("Defensores"), Texto("Vado")});
    EXPECT_TRUE(Ofensiva("GuardiaPuerta"));
    EXPECT_TRUE(Ofensiva("ArquerosMuralla"));
    if (quieta) {
        EXPECT_FALSE(EstaTropaQuieta(Tropa("GuardiaPuerta"))) << "an idle troop is sent";
    }
    // An unknown group and an unknown zone each give their own message.
    Llamar("AtacarEnemigosEnZona", {Texto("NoGrupo"), Texto("Vado")});
    Llamar("AtacarEnemigosEnZona", {Texto("Defensores"), Texto("Nada")});
    EXPECT_EQ(Diagnosticos(), (Lineas{"El grupo NoGrupo no existe", "La zona Nada no existe"}));
}

// Covers following a named route, dropping it, and letting the built-in choose among named routes
// or among those near the destination.
TEST_F(TacticasTest, RoutesAreFollowedByNameOrChosenAmongSeveral) {
    CCerebroTropa* cerebro = Tropa("JefeCastro")->DarCerebro();
    Llamar("TropaSigueRutaPredefinida", {Texto("JefeCastro"), Texto("RefuerzosCastro")});
    EXPECT_TRUE(cerebro->SigueRuta());
    Llamar("TropaAbortaRutaPredefinida", {Texto("JefeCastro")});
    EXPECT_FALSE(cerebro->SigueRuta());
    Llamar("TropaSigueRutaPredefinida", {Texto("JefeCastro"), Texto("Atajo")});
    EXPECT_EQ(Diagnosticos(), (Lineas{"La ruta Atajo no existe"}));

    // With no route names after the coordinates the built-in refuses outright, with a message
    // different from that of a search that finds nothing.
    Llamar("TropaMueveAPuntoPorRutaPredefinida_Conjunto",
           {Texto("JefeCastro"), Real(33.0f), Real(30.0f)});
    // Unknown names are not reported one by one here, unlike in TropaSigueRutaPredefinida; the
    // search just ends without a candidate.
    Llamar("TropaMueveAPuntoPorRutaPredefinida_Conjunto",
           {Texto("JefeCastro"), Real(33.0f), Real(30.0f), Texto("Atajo"), Texto("Otro")});
    Llamar("TropaMueveAPuntoPorRutaPredefinida_Distancia",
           {Texto("JefeCastro"), Real(5.0f), Real(60.0f), Real(1.0f)});
    EXPECT_EQ(Diagnosticos(), (Lineas{"No se especifican nombres de rutas. Asi no puedo trabajar!",
                                      "No se ha encontrado ninguna ruta cerca del destino",
                                      "No se ha encontrado ninguna ruta cerca del destino"}));

    // One unknown name does not spoil the search: Atajo is passed over in silence and
    // RefuerzosCastro serves the trip.
    Llamar("TropaMueveAPuntoPorRutaPredefinida_Conjunto",
           {Texto("JefeCastro"), Real(60.0f), Real(30.0f), Texto("Atajo"),
            Texto("RefuerzosCastro")});
    EXPECT_TRUE(Diagnosticos().empty());
    EXPECT_NE(cerebro->DarEstadoRuta(), 0);
}

TEST_F(TacticasTest, AGroupStartsOnARouteWithOrWithoutEndPositions) {
    Llamar("GrupoTropasSeguirRutaPredefinida", {Texto("Defensores"), Texto("RondaVado")});
    EXPECT_TRUE(Tropa("GuardiaPuerta")->DarCerebro()->SigueRuta());

    // A route whose only stopping point is its first: nobody gets an end position, all start.
    CRuta* corta = NuevaRuta("Corta");
    ASSERT_NE(corta, nullptr);
    TNodoRuta nodo;
    nodo.tipo = kTipoNodoGoto;
    nodo.punto = CrearVector2D(34.0f, 28.0f);
    ASSERT_EQ(corta->AnyadirNodo(nodo), 0);
    nodo.tipo = 0;
    nodo.punto = CrearVector2D(35.0f, 30.0f);
    ASSERT_EQ(corta->AnyadirNodo(nodo), 0);
    corta->PonerModo(RUTA_NORMAL);
    // This is the precondition of the case: if the route had a last node, the call below would
    // test the ordinary path with end positions instead.
    ASSERT_EQ(corta->DarUltimoNodo(), nullptr);
    Llamar("GrupoTropasSeguirRutaPredefinida", {Texto("Vigias"), Texto("Corta")});
    // Leaving out the route name is tolerated as well and produces no diagnostic.
    Llamar("GrupoTropasSeguirRutaPredefinida", {Texto("Vigias")});
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(TacticasTest, ACenturionsTroopCannotEnterAVillageWithoutAKnownGarrison) {
    // The garrison is removed first, since the refusal under test depends on the village being
    // without it.
    Llamar("PonerVidaEnte", {Texto("GuarnicionAldea"), Real(0.0f)});
    Llamar("DestruirEnte", {Texto("GuarnicionAldea")});
    // Throws away whatever the preparation reported, so the final list holds exactly the three
    // refusals below.
    Diagnosticos();
    Llamar("InteractuarTropaConEnte", {Texto("Centurion"), Texto("Aldea")});
    Llamar("InteractuarTropaConEnte", {Texto("Nadie"), Texto("Aldea")});
    Llamar("InteractuarTropaConEnte", {Texto("Centurion"), Texto("Nada")});
    EXPECT_EQ(Diagnosticos(), (Lineas{"La tropa Centurion no puede interactuar con el ente Aldea",
                                      "La tropa Nadie no existe", "El ente Nada no existe"}));
}

}  // namespace

namespace {

// MejorRutaDeConjunto and MejorRutaCercana return 0 when they find a route and 1 when they do not.
// The test also fixes how each treats its outputs on failure, which differs between them.
TEST_F(TacticasTest, TheBestRouteIsTheShortestTripThatBothPointsCanJoin) {
    CRegistroRutas* rutas = mundo.DarRegistroRutas();
    const CTropa* tropa = Tropa("JefeCastro");
    const TVector2D desde = CrearVector2D(58.0f, 30.0f);
    const TVector2D hasta = CrearVector2D(40.0f, 40.0f);
    CRuta* ruta = nullptr;
    // The value -7 cannot be mistaken for -1, which DarDistancia leaves when a point has no node,
    // so finding it again proves that the output was not written.
    int32_t entrada = -7;
    int32_t salida = -7;
    const char* ninguna[] = {"Atajo", "Otro"};
    EXPECT_EQ(rutas->MejorRutaDeConjunto(tropa, desde, hasta, ninguna, 2, &ruta, &entrada,
                                         &salida),
              1);
    EXPECT_EQ(ruta, nullptr) << "no route named: the outputs stay";
    EXPECT_EQ(entrada, -7);
    EXPECT_EQ(rutas->MejorRutaDeConjunto(tropa, desde, hasta, ninguna, 0, &ruta, &entrada,
                                         &salida),
              1);

    // The unknown name comes first, to show that it is skipped and does not end the search.
    const char* nombres[] = {"Atajo", "RondaVado", "RefuerzosCastro"};
    EXPECT_EQ(rutas->MejorRutaDeConjunto(tropa, desde, hasta, nombres, 3, &ruta, &entrada,
                                         &salida),
              0);
    ASSERT_NE(ruta, nullptr);
    EXPECT_GE(entrada, 0);
    EXPECT_GE(salida, 0);
    // The chosen route measures no more than any other that serves the trip.
    for (const char* nombre : {"RondaVado", "RefuerzosCastro"}) {
        int32_t a = -1;
        int32_t b = -1;
        const float longitud = rutas->BuscarRuta(nombre)->DarDistancia(tropa, desde, hasta, &a, &b);
        // A route takes part in the comparison only if it has a length and both an entry and an
        // exit node; a missing index rules it out however short it measures.
        if (longitud >= 0.0f && a >= 0 && b >= 0) {
            int32_t c = -1;
            int32_t d = -1;
            EXPECT_LE(ruta->DarDistancia(tropa, desde, hasta, &c, &d), longitud) << nombre;
        }
    }

    // With a radius of 0 no route qualifies. The pointer still held the route found above, so the
    // null checked next shows that this search clears its output, while MejorRutaDeConjunto leaves
    // it alone.
    EXPECT_EQ(rutas->MejorRutaCercana(tropa, desde, hasta, 0.0f, &ruta, &entrada, &salida), 1);
    EXPECT_EQ(ruta, nullptr);
    EXPECT_EQ(rutas->MejorRutaCercana(tropa, desde, CrearVector2D(5.0f, 60.0f), 1.0f, &ruta,
                                      &entrada, &salida),
              1);
    // Here the destination is close enough to a route for a radius of 3, so the same start that
    // failed with the far corner and a radius of 1 now succeeds.
    EXPECT_EQ(rutas->MejorRutaCercana(tropa, desde, CrearVector2D(39.0f, 42.0f), 3.0f, &ruta,
                                      &entrada, &salida),
              0);
    EXPECT_EQ(ruta, rutas->BuscarRuta("RefuerzosCastro"));
}

TEST_F(TacticasTest, ARouteThatNoPointCanJoinIsNeverChosen) {
    // A route of one stopping point far out: the troop's points have no entry node on it, so it
    // measures 0 without indexes and must not win at 0.
    CRuta* lejana = NuevaRuta("Lejana");
    ASSERT_NE(lejana, nullptr);
    lejana->PonerModo(RUTA_NORMAL);
    const CTropa* tropa = Tropa("JefeCastro");
    const TVector2D punto = tropa->DarPosicion2D();
    int32_t a = -1;
    int32_t b = -1;
    // These two checks establish the trap: a length of 0, the best possible score, together with
    // no node to enter by. A choice made on length alone would pick this route.
    ASSERT_EQ(lejana->DarDistancia(tropa, punto, punto, &a, &b), 0.0f);
    ASSERT_EQ(a, -1);
    CRuta* ruta = nullptr;
    int32_t entrada = -1;
    int32_t salida = -1;
    const char* nombres[] = {"Lejana"};
    // The route is the only candidate, so rejecting it must end in failure with the pointer still
    // null.
    EXPECT_EQ(mundo.DarRegistroRutas()->MejorRutaDeConjunto(tropa, punto, punto, nombres, 1, &ruta,
                                                            &entrada, &salida),
              1);
    EXPECT_EQ(ruta, nullptr);
}

}  // namespace
