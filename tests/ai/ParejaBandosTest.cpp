// Protect and attack pairs: weights by troop and definition, option bits, target types, enemies
// in attack zones, a member's properties and the save records.
#include "ai/strategies/ParejaBandos.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/PropiedadIA.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/NombresInternos.h"

namespace {

// Runs protect and attack pairs through a small test world: troops and zones are made there, a
// pair is filled by its setters or from a troop's properties, and the result is read back as
// weights, option bits or lists. The save tests send a pair through Guardar and Cargar and compare
// bytes, so fields that no getter checks are covered too. The world and the serialization context
// are shared by the helpers, and the context must know the world before a pair is saved or loaded,
// because zones are found again through it.
class ParejaBandosTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        contexto.PonerMundo(&mundo);
    }

    // A rectangle zone of the world from (x0, z0) to (x1, z1).
    CZona* Zona(float x0, float z0, float x1, float z1) {
        // The entry stays null when the zone cannot be added, and the failed expectation does not
        // stop the test, so the caller then gets null instead of a read through an empty pointer.
        TEntradaZona* entrada = nullptr;
        EXPECT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(
                      CrearVector2D(x0, z0), CrearVector2D(x1, z1), false, &entrada),
                  0);
        return entrada ? entrada->zona : nullptr;
    }
    // A troop every player sees.
    CTropa* Vista(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z);
        // The mask sets the low sixteen bits. A troop made directly with NuevaTropa lacks this
        // step, which is how the zone test gets its hidden troop.
        if (tropa) tropa->PonerMascaraVisibilidad(0xFFFF);
        return tropa;
    }
    static void Propiedad(CTropa* tropa, const char* linea) {
        CPropiedadIA* propiedad = CrearPropiedadIA(linea);
        // A failed assertion here leaves this helper, not the test that called it; the test goes
        // on without the property.
        ASSERT_NE(propiedad, nullptr) << linea;
        ASSERT_TRUE(tropa->AnyadirPropiedadIA(propiedad));
    }

    template <class T>
    prueba::TBytesArchivo Guardar(T* pareja) {
        const std::string ruta = prueba::RutaTemporal("pareja", "guardada");
        // Serializar works in both directions, and the flag given to Pasar picks one: true here to
        // write, false in Cargar to read.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return pareja->Serializar(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    template <class T>
    int Cargar(T* pareja, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("pareja", "leida");
        prueba::Escribir(ruta, bytes);
        // The result is handed back instead of being expected to be 0, because the damaged records
        // need to see the failure code.
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return pareja->Serializar(a, &contexto); });
    }

    CContextoSerializacion contexto;
};

TEST_F(ParejaBandosTest, ATroopWeighsByItsIdFirstThenByItsDefinition) {
    CTropa* nombrada = NuevaTropa(galia, 5.0f, 5.0f);
    CTropa* otra = NuevaTropa(galia, 8.0f, 5.0f);
    CTropa* ajena = NuevaTropa(roma, 8.0f, 8.0f, 4, "CENTURIA");
    ASSERT_TRUE(nombrada && otra && ajena);
    // Both Gaulish troops share this definition, so one definition entry can match the two; the
    // Roman CENTURIA has another one and matches nothing.
    const auto* definicion = static_cast<const TDefUnidad*>(nombrada->DarDefinicion());
    CParejaBandos pareja;
    pareja.Init();
    // The definition goes in before the ids, so the weight 3 expected for the named troop shows
    // that ids are searched first, whatever the order of the calls.
    pareja.AnyadirDefinicionAtacar(definicion, 5.0f);
    pareja.AnyadirTropaAtacar(nombrada->DarHandle(), 3.0f);
    // A repeated id is not merged and does not replace the first: both entries stay, and the
    // search stops at the earlier one, giving 3 and not 9.
    pareja.AnyadirTropaAtacar(nombrada->DarHandle(), 9.0f);

    struct TCaso {
        const char* nombre;
        const CTropa* tropa;
        float peso;
        bool encontrado;
    };
    const TCaso casos[] = {
        {"named by id and definition: the id entry, the earlier one", nombrada, 3.0f, true},
        {"named by definition only", otra, 5.0f, true},
        {"unknown troop", ajena, 0.0f, false},
        {"no troop", nullptr, 0.0f, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Starts as the opposite of the expected answer, so a call that forgets to write the flag
        // fails the check below.
        bool encontrado = !caso.encontrado;
        EXPECT_EQ(pareja.DarPesoAtacar(caso.tropa, &encontrado), caso.peso);
        EXPECT_EQ(encontrado, caso.encontrado);
        EXPECT_EQ(pareja.DarPesoAtacar(caso.tropa, nullptr), caso.peso);
    }
    // The same troop has attack entries but none to protect, so the flag must be turned to false
    // and the weight must be 0: the two sides do not mix.
    bool encontrado = true;
    EXPECT_EQ(pareja.DarPesoProteger(nombrada, &encontrado), 0.0f);
    EXPECT_FALSE(encontrado);

    // Copies keep the entries in order; Init empties them.
    CParejaBandos copia;
    EXPECT_EQ(copia.Copiar(pareja), 0);
    EXPECT_EQ(copia.DarPesoAtacar(nombrada, nullptr), 3.0f);
    // Two elements, not one: the duplicate id entry is copied as well.
    EXPECT_EQ(copia.DarAtacar().DarTropas().DarNumElementos(), 2);
    pareja.Init();
    EXPECT_EQ(pareja.DarPesoAtacar(otra, nullptr), 0.0f);
}

TEST_F(ParejaBandosTest, TroopTypeGroupsGoToTheirSide) {
    PonerEnGrupo("LIGERAS", "SOLDADO");
    PonerEnGrupo("LIGERAS", "CENTURIA");
    CTropa* soldados = NuevaTropa(galia, 5.0f, 5.0f);
    ASSERT_NE(soldados, nullptr);
    CParejaBandosGrupo pareja;
    pareja.Init();
    // A group is expanded into one entry for each of its definitions, here SOLDADO and CENTURIA,
    // so the list holds 2 and a troop of either kind finds the weight.
    pareja.AnyadirGrupoTipoAtacar(tiposTropa.BuscarGrupo("LIGERAS"), 2.0f);
    EXPECT_EQ(pareja.DarAtacar().DarDefiniciones().DarNumElementos(), 2);
    EXPECT_EQ(pareja.DarPesoAtacar(soldados, nullptr), 2.0f);
    EXPECT_EQ(pareja.DarProteger().DarDefiniciones().DarNumElementos(), 0);
    pareja.AnyadirGrupoTipoProteger(tiposTropa.BuscarGrupo("LIGERAS"), 1.5f);
    EXPECT_EQ(pareja.DarPesoProteger(soldados, nullptr), 1.5f);
}

TEST_F(ParejaBandosTest, OptionBitsFollowInitAndTheSetters) {
    CParejaBandosGrupo grupo;
    EXPECT_FALSE(grupo.EstaActiva());
    grupo.Init();
    EXPECT_TRUE(grupo.EstaActiva());
    // Init leaves two option bits on, 0x08 and 0x10. The values below build on this: protecting a
    // troop adds 0x01 and gives 0x19, and a strength adds 0x200 and gives 0x219.
    EXPECT_EQ(grupo.DarOpciones(), 0x18u);
    EXPECT_EQ(grupo.DarFortaleza(), -1);
    EXPECT_TRUE(grupo.DarCombateListo());
    EXPECT_EQ(grupo.DarBitsReserva(), 0u);
    // Adding a troop to attack changes no option bit; adding one to protect does, as the next pair
    // of checks shows.
    grupo.AnyadirTropaAtacar(7, 1.0f);
    EXPECT_EQ(grupo.DarOpciones(), 0x18u);
    grupo.AnyadirTropaProteger(8, 1.0f);
    EXPECT_EQ(grupo.DarOpciones(), 0x19u);
    grupo.PonerFortaleza(2);
    EXPECT_EQ(grupo.DarOpciones(), 0x219u);
    EXPECT_EQ(grupo.DarFortaleza(), 2);
    TParamsDistancia params;
    params.distMax = 44.0f;
    grupo.PonerParamsDistancia(params);
    grupo.PonerCombateListo(false);
    // Between them the two setters turn on both reserve bits. Combat readiness is kept inverted:
    // with no bits set the group is ready, so making it not ready sets one.
    EXPECT_EQ(grupo.DarBitsReserva(), 0x3u);
    EXPECT_FALSE(grupo.DarCombateListo());

    // Init clears it all but the distance parameters.
    grupo.Init();
    EXPECT_EQ(grupo.DarOpciones(), 0x18u);
    // The distance parameters outlive Init, so a pair that is used again keeps the last set given
    // to it until another one replaces it.
    EXPECT_EQ(grupo.DarParamsDistancia().distMax, 44.0f);
    EXPECT_TRUE(grupo.DarCombateListo());
    // End reports whether there was something to end: true for an active pair, false the second
    // time.
    EXPECT_TRUE(grupo.End());
    EXPECT_FALSE(grupo.End());

    CParejaBandosTropa miembro;
    miembro.Init();
    // A member pair starts from other option bits than a group pair, 0x3 against 0x18.
    EXPECT_EQ(miembro.DarOpciones(), 0x3u);
    EXPECT_EQ(miembro.DarBitsPropios(), 0u);
    EXPECT_EQ(miembro.DarDistanciaMaxEnemigo(), 0.0f);
    // Setting the limit also turns on its own bit, so callers need not set the two separately.
    miembro.PonerMaxMovimiento(12.0f);
    EXPECT_EQ(miembro.DarBitsPropios(), uint32_t(PAREJA_TROPA_MOVIMIENTO_LIMITADO));
}

TEST_F(ParejaBandosTest, TargetTypesAreComparedByTheirInternedPointer) {
    CParejaBandosGrupo pareja;
    pareja.Init();
    const char* guarnicion = InternarNombre("GUARNICION");
    const char* torre = InternarNombre("TORRE_DEFENSA");
    ASSERT_TRUE(guarnicion && torre);
    EXPECT_TRUE(pareja.EsTipoObjetivoPermitido(torre));
    // With no list to compare against, even text that was never interned passes.
    EXPECT_TRUE(pareja.EsTipoObjetivoPermitido("cualquiera"));

    // Lower case finds the same interned name as GUARNICION, while the unknown name on the next
    // line is dropped, which leaves one element.
    pareja.AnyadirTipoObjetivo("guarnicion");
    pareja.AnyadirTipoObjetivo("NO_ES_UN_TIPO");
    EXPECT_EQ(pareja.DarTiposObjetivo().DarNumElementos(), 1);
    EXPECT_TRUE(pareja.EsTipoObjetivoPermitido(guarnicion));
    // The first type added closes the pair to the others, although Init had allowed them all.
    EXPECT_FALSE(pareja.EsTipoObjetivoPermitido(torre));
    const std::string copia = "GUARNICION";
    // The text is equal but sits at another address, so it is refused. Callers must pass a pointer
    // obtained from InternarNombre once the list has a type.
    EXPECT_FALSE(pareja.EsTipoObjetivoPermitido(copia.c_str()));

    // Without the all-types bit an empty list allows nothing.
    CParejaBandosGrupo cerrada;
    cerrada.Init();
    cerrada.PonerOpcion(PAREJA_TODOS_LOS_TIPOS, false);
    EXPECT_FALSE(cerrada.EsTipoObjetivoPermitido(torre));
}

TEST_F(ParejaBandosTest, EnemiesInTheZonesAreCountedPerHitAndListedOnce) {
    CParejaBandosGrupo pareja;
    pareja.Init();
    pareja.AnyadirZonaAtaque(Zona(0.0f, 0.0f, 12.0f, 12.0f));
    // The zones overlap from (5, 5) to (12, 12). The hidden, busy, allied, own and flagged troops
    // all stand in that overlap, so each is left out for what it is and not for its place.
    pareja.AnyadirZonaAtaque(Zona(5.0f, 5.0f, 20.0f, 20.0f));
    CTropa* enLaSegunda = Vista(galia, 15.0f, 15.0f);
    CTropa* enAmbas = Vista(galia, 8.0f, 8.0f);
    CTropa* fuera = Vista(galia, 25.0f, 25.0f);
    CTropa* familiar = Vista(galia, 9.0f, 9.0f);
    CTropa* oculta = NuevaTropa(galia, 10.0f, 6.0f);
    CTropa* ocupada = Vista(galia, 6.0f, 10.0f);
    CTropa* aliada = Vista(etruria, 7.0f, 7.0f);
    CTropa* propia = Vista(roma, 11.0f, 11.0f);
    ASSERT_TRUE(enAmbas && enLaSegunda && fuera && familiar && oculta && ocupada && aliada &&
                propia);
    familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    // Its behaviour does not report it free: its soldiers are bound to a structure.
    ocupada->AsignarEstructura(77);

    // A troop found again moves to the place of its last hit: after the second zone's others.
    CLista<int32_t> ids;
    (void)ids.Anyadir(enAmbas->DarHandle());
    (void)ids.Anyadir(99);
    // The result counts hits, not troops: one for enAmbas in the first zone, then two in the
    // second, making 3. The list also ends with three elements, but by another sum: the 99 that
    // was there, plus two troops listed once each.
    EXPECT_EQ(pareja.RecogerEnemigosEnZonas(&ids, roma, &mundo), 3);
    ASSERT_EQ(ids.DarNumElementos(), 3);
    EXPECT_EQ(ids.DarCabeza()->elemento, 99);
    EXPECT_EQ(ids.DarCabeza()->siguiente->elemento, enLaSegunda->DarHandle());
    EXPECT_EQ(ids.DarCola()->elemento, enAmbas->DarHandle());

    // A null list or a null civilization gives 0 instead of failing.
    EXPECT_EQ(pareja.RecogerEnemigosEnZonas(nullptr, roma, &mundo), 0);
    EXPECT_EQ(pareja.RecogerEnemigosEnZonas(&ids, nullptr, &mundo), 0);
}

TEST_F(ParejaBandosTest, AMemberTakesItsTroopsProperties) {
    CTropa* miembro = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* jefe = NuevaTropa(roma, 6.0f, 5.0f);
    CTropa* galo1 = NuevaTropa(galia, 20.0f, 20.0f);
    CTropa* galo2 = NuevaTropa(galia, 22.0f, 20.0f);
    ASSERT_TRUE(miembro && jefe && galo1 && galo2);
    // The properties refer to troops by name, so the name must be registered before they are
    // loaded; "nadie" is never registered and its entry is dropped.
    mundo.RegistrarNombreEnte(jefe, "jefe");
    ASSERT_TRUE(galo1->PonerGrupo("galos"));
    ASSERT_TRUE(galo2->PonerGrupo("galos"));
    Propiedad(miembro, "AI_PROTEGER_TROPA jefe 4");
    Propiedad(miembro, "AI_PROTEGER_TROPA nadie 4");
    Propiedad(miembro, "AI_ATACAR_GRUPO galos 2.5");
    Propiedad(miembro, "AI_ATACAR_TROPA jefe 1");
    Propiedad(miembro, "GRUPO propio");
    Propiedad(miembro, "AI_MAX_MOVIMIENTO 30");
    Propiedad(miembro, "AI_SHARE_VISION otros");

    CParejaBandosTropa pareja;
    // A value left from earlier use, to show that loading the properties starts the pair afresh:
    // the point goes back to 0.
    pareja.PonerPunto(3.0f, 4.0f);
    ASSERT_EQ(pareja.CargarPropiedades(miembro, &mundo), 0);
    EXPECT_EQ(pareja.DarPunto().x, 0.0f);
    EXPECT_EQ(pareja.DarProteger().DarTropas().DarNumElementos(), 1);
    EXPECT_EQ(pareja.DarPesoProteger(jefe, nullptr), 4.0f);
    // The group line gives one entry for each of its two troops, both of weight 2.5, and the
    // chief's line adds a third. The chief is on both sides at once, with 4 to protect and 1 to
    // attack.
    EXPECT_EQ(pareja.DarAtacar().DarTropas().DarNumElementos(), 3);
    EXPECT_EQ(pareja.DarPesoAtacar(galo1, nullptr), 2.5f);
    EXPECT_EQ(pareja.DarPesoAtacar(galo2, nullptr), 2.5f);
    EXPECT_EQ(pareja.DarPesoAtacar(jefe, nullptr), 1.0f);
    EXPECT_EQ(pareja.DarMaxMovimiento(), 30.0f);
    EXPECT_EQ(pareja.DarBitsPropios(), uint32_t(PAREJA_TROPA_MOVIMIENTO_LIMITADO));
    // The GRUPO and AI_SHARE_VISION lines leave no trace in the bits: the options are those of a
    // new member pair.
    EXPECT_EQ(pareja.DarOpciones(), 0x3u);
    EXPECT_EQ(pareja.CargarPropiedades(nullptr, &mundo), 1);
}

TEST_F(ParejaBandosTest, AGroupPairSavesAndLoadsToTheSameBytes) {
    CTropa* galos = NuevaTropa(galia, 5.0f, 5.0f);
    ASSERT_NE(galos, nullptr);
    CZona* primera = Zona(0.0f, 0.0f, 10.0f, 10.0f);
    CZona* segunda = Zona(10.0f, 10.0f, 20.0f, 20.0f);
    CParejaBandosGrupo pareja;
    pareja.Init();
    pareja.AnyadirZonaAtaque(primera);
    pareja.AnyadirZonaAtaque(segunda);
    pareja.AnyadirTipoObjetivo("GUARNICION");
    pareja.AnyadirTropaRestringida(galos->DarHandle());
    pareja.PonerFortaleza(2);
    TParamsDistancia arqueros;
    // The parameter is kept squared, so 144 stands for 12 cells; it differs from the default 100,
    // so a load that skipped the block would show.
    arqueros.distMinPlant2 = 144.0f;
    pareja.PonerParamsDistancia(arqueros);
    pareja.AnyadirTropaProteger(4, 1.5f);
    pareja.AnyadirDefinicionAtacar(soldado, 2.0f);
    pareja.PonerOpcion(PAREJA_CORRER | PAREJA_OPCION_1000, true);
    const prueba::TBytesArchivo bytes = Guardar(&pareja);

    // Init is not called on the target: the load itself has to make the pair active.
    CParejaBandosGrupo leida;
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.EstaActiva());
    EXPECT_EQ(leida.DarOpciones(), pareja.DarOpciones());
    ASSERT_EQ(leida.DarZonas().DarNumElementos(), 2);
    // The same pointer as before, not an equal zone: loading finds the zone in the world, so the
    // world must still hold it.
    EXPECT_EQ(leida.DarZonas().DarCabeza()->elemento, primera);
    EXPECT_EQ(leida.DarZonas().DarCola()->elemento, segunda);
    EXPECT_TRUE(leida.EsTipoObjetivoPermitido(InternarNombre("GUARNICION")));
    EXPECT_EQ(leida.DarTropasRestringidas().DarCabeza()->elemento, galos->DarHandle());
    EXPECT_EQ(leida.DarFortaleza(), 2);
    EXPECT_EQ(leida.DarParamsDistancia().distMinPlant2, 144.0f);
    // Only the parameters bit is on, since combat readiness was left as Init put it.
    EXPECT_EQ(leida.DarBitsReserva(), uint32_t(PAREJA_GRUPO_PARAMS_DISTANCIA));
    EXPECT_EQ(leida.DarPesoAtacar(galos, nullptr), 2.0f);
    EXPECT_EQ(Guardar(&leida), bytes);
}

TEST_F(ParejaBandosTest, AMemberPairSavesAndLoadsToTheSameBytes) {
    CParejaBandosTropa pareja;
    pareja.Init();
    pareja.PonerPunto(3.5f, 7.25f);
    pareja.PonerMaxMovimiento(12.0f);
    pareja.PonerDistanciaMaxEnemigo(40.0f);
    pareja.PonerBitsPropios(PAREJA_TROPA_PUEDE_HUIR, true);
    pareja.AnyadirTropaAtacar(5, 1.0f);
    const prueba::TBytesArchivo bytes = Guardar(&pareja);
    CParejaBandosTropa leida;
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_EQ(leida.DarPunto().z, 7.25f);
    EXPECT_EQ(leida.DarDistanciaMaxEnemigo(), 40.0f);
    // Two bits, 0x8 and 0x4: the fleeing bit set by hand and the movement bit that came with
    // PonerMaxMovimiento.
    EXPECT_EQ(leida.DarBitsPropios(), 0xCu);
    EXPECT_EQ(Guardar(&leida), bytes);

    CParejaBandosTropa copia;
    copia.Copiar(pareja);
    EXPECT_EQ(Guardar(&copia), bytes);
}

TEST_F(ParejaBandosTest, DamagedRecordsFailTheLoad) {
    CZona* zona = Zona(0.0f, 0.0f, 10.0f, 10.0f);
    CParejaBandosGrupo pareja;
    pareja.Init();
    pareja.AnyadirZonaAtaque(zona);
    const prueba::TBytesArchivo bytes = Guardar(&pareja);

    CParejaBandosGrupo leida;
    // A count of troops far beyond the bytes left: the first side's count follows the block.
    prueba::TBytesArchivo enorme = bytes;
    const uint32_t mucho = 0x10000000;
    // Overwrites the first four bytes with a count of 268435456. The load must give 1 instead of
    // trying to read that many entries from a short record.
    std::memcpy(&enorme[0], &mucho, 4);
    EXPECT_EQ(Cargar(&leida, enorme), 1);
    prueba::TBytesArchivo negativo = bytes;
    // A negative count must be refused as well, not taken as an empty list or as a huge unsigned
    // number.
    const int32_t menos = -1;
    std::memcpy(&negativo[0], &menos, 4);
    EXPECT_EQ(Cargar(&leida, negativo), 1);

    // A zone number the world lacks.
    mundo.DarListaZonas().Borrar(zona->DarId());
    // The bytes are the intact ones and the world has changed instead. Any code but 0 will do
    // here.
    EXPECT_NE(Cargar(&leida, bytes), 0);

    // Without an archive or a context.
    EXPECT_EQ(pareja.Serializar(nullptr, &contexto), 1);
    CArchivoFichero archivo;
    EXPECT_EQ(pareja.Serializar(&archivo, nullptr), 1);
}

}  // namespace
