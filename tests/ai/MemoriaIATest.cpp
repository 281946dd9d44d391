// What a computer player remembers of the map: the villages' owners as last seen and the side
// they fall on, the enemy troops it has seen, their power near a point, and a remembered troop's
// saved form.
#include "ai/strategies/MemoriaIA.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "movement/MovimientoTropa.h"
#include "structures/Pueblo.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

class MemoriaIATest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        cerebro.PonerCivilizacion(roma);
    }
    void TearDown() override {
        std::remove(fichero.c_str());
        TropasIAPrueba::TearDown();
    }
    CMemoriaIA& Memoria() { return cerebro.DarMemoria(); }
    // A village at the point, held by a new troop of the side (none: not held).
    CPueblo* Pueblo(float x, float z, CCivilizacion* duenyo) {
        CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(x, z));
        EXPECT_NE(pueblo, nullptr);
        if (pueblo && duenyo) {
            CTropa* tropa = NuevaTropa(duenyo, x, z);
            pueblo->EntrarTropa(tropa->DarHandle());
        }
        return pueblo;
    }
    std::vector<int32_t> Ids(const std::vector<TElementoPueblo*>& lista) {
        std::vector<int32_t> ids;
        for (const TElementoPueblo* elemento : lista) {
            ids.push_back(elemento->idPueblo);
        }
        return ids;
    }
    int Pasar(TInfoTropaVista* info, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        return prueba::Pasar(fichero, escribir, [&](CArchivo* archivo) {
            return SerializarInfoTropaVista(info, archivo, &contexto);
        });
    }

    std::string fichero = prueba::RutaTemporal("memoria", "tropa.sav");
};

TEST_F(MemoriaIATest, VillagesFallOnTheSideOfTheOwnerWhoseTroopStillHoldsThem) {
    CPueblo* propio = Pueblo(5.0f, 5.0f, roma);
    CPueblo* aliado = Pueblo(15.0f, 5.0f, etruria);
    CPueblo* enemigo = Pueblo(25.0f, 5.0f, galia);
    CPueblo* libre = Pueblo(5.0f, 20.0f, nullptr);
    CPueblo* perdido = Pueblo(15.0f, 20.0f, galia);
    cerebro.PonerMundo(&mundo);
    EXPECT_EQ(Memoria().DarTicks(), 1);
    ASSERT_EQ(Memoria().DarElementos().size(), 5u);
    EXPECT_EQ(Memoria().DarElementos()[0].tickAvistamiento, 0) << "never seen yet";
    EXPECT_EQ(Memoria().DarEstructura(Memoria().DarElementos()[1]), aliado);

    Memoria().RevisarPueblos(true);
    const TElementoPueblo& visto = Memoria().DarElementos()[2];
    EXPECT_EQ(visto.tickAvistamiento, 1);
    EXPECT_EQ(visto.indiceDuenyo, galia->DarIndice());
    EXPECT_EQ(visto.sostenedor, enemigo->DarTropaRetenida());
    EXPECT_EQ(Memoria().DarElementos()[3].indiceDuenyo, -1);
    // The holder of the last one falls: what was seen stays, but no side holds it any more.
    mundo.DestruirTropa(BuscarTropaViva(&mundo, perdido->DarTropaRetenida()));
    EXPECT_EQ(Memoria().DarElementos()[4].indiceDuenyo, galia->DarIndice());

    TPueblosPorDuenyo pueblos;
    pueblos.propios.push_back(nullptr);  // emptied first
    Memoria().ClasificarPueblos(&pueblos);
    EXPECT_EQ(Ids(pueblos.propios), std::vector<int32_t>{propio->DarHandle()});
    EXPECT_EQ(Ids(pueblos.aliados), std::vector<int32_t>{aliado->DarHandle()});
    EXPECT_EQ(Ids(pueblos.enemigos), std::vector<int32_t>{enemigo->DarHandle()});
    EXPECT_EQ(Ids(pueblos.sinDuenyo),
              (std::vector<int32_t>{libre->DarHandle(), perdido->DarHandle()}));
    EXPECT_EQ(Memoria().DarDuenyoActivo(Memoria().DarElementos()[0]), roma);
}

TEST_F(MemoriaIATest, ASeenTroopIsRememberedOnceAndForgottenWhenItHasNoLifeLeft) {
    CTropa* tropa = NuevaTropa(galia, 12.0f, 7.0f);
    tropa->DarMovimiento()->PonerMascaraTerrenos(1u << ORILLA);
    Memoria().RecordarTropa(tropa);
    ASSERT_EQ(Memoria().DarTropasVistas().size(), 1u);
    TInfoTropaVista& info = Memoria().DarTropasVistas()[0];
    EXPECT_EQ(info.id, tropa->DarHandle());
    EXPECT_EQ(info.defUnidad, tropa->DarDefUnidad());
    EXPECT_EQ(info.jugador, galia->DarIndice());
    EXPECT_EQ(info.potencia, 400);
    EXPECT_FLOAT_EQ(info.posicion.x, 12.0f);
    EXPECT_FLOAT_EQ(info.posicion.z, 7.0f);
    EXPECT_EQ(info.mascaraTerrenos, 1u << ORILLA);
    EXPECT_EQ(info.mascaraCasillas, DarMascaraCasillaTropa(tropa));
    EXPECT_FALSE(info.distancia);
    EXPECT_EQ(info.edad, 0);

    info.edad = 300;
    tropa->PonerPosicion3D(CrearVector3(20.0f, 0.0f, 21.0f));
    Memoria().RecordarTropa(tropa);
    ASSERT_EQ(Memoria().DarTropasVistas().size(), 1u) << "one record per troop";
    EXPECT_EQ(Memoria().DarTropasVistas()[0].edad, 0);
    EXPECT_FLOAT_EQ(Memoria().DarTropasVistas()[0].posicion.x, 20.0f);

    tropa->SumarVida(-tropa->DarVida());
    Memoria().RecordarTropa(tropa);
    EXPECT_TRUE(Memoria().DarTropasVistas().empty());
}

TEST_F(MemoriaIATest, PowerNearAPointCountsTroopsStrictlyWithinTheDistance) {
    const struct {
        float x;
        int32_t potencia;
    } vistas[] = {{49.9f, 1}, {50.0f, 10}, {50.1f, 100}, {-30.0f, 1000}};
    for (const auto& vista : vistas) {
        TInfoTropaVista info;
        info.potencia = vista.potencia;
        info.posicion = CrearVector2D(vista.x, 0.0f);
        Memoria().DarTropasVistas().push_back(info);
    }
    EXPECT_EQ(Memoria().DarPotenciaRecordadaCerca(CrearVector2D(0.0f, 0.0f), 50.0f), 1001);
    EXPECT_EQ(Memoria().DarPotenciaRecordadaCerca(CrearVector2D(0.0f, 0.0f), 0.0f), 0);
    EXPECT_EQ(Memoria().DarPotenciaRecordada(), 1111);
}

TEST_F(MemoriaIATest, ARememberedTroopSavesAndLoadsByItsUnitsName) {
    CTropa* tropa = NuevaTropa(galia, 12.5f, 7.25f);
    TInfoTropaVista info;
    RellenarInfoTropaVista(&info, tropa);
    info.edad = 77;
    ASSERT_EQ(Pasar(&info, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);

    TInfoTropaVista cargada;
    ASSERT_EQ(Pasar(&cargada, false), 0);
    EXPECT_EQ(cargada.id, info.id);
    EXPECT_EQ(cargada.defUnidad, info.defUnidad);
    EXPECT_EQ(cargada.jugador, info.jugador);
    EXPECT_EQ(cargada.potencia, info.potencia);
    EXPECT_FLOAT_EQ(cargada.posicion.z, 7.25f);
    EXPECT_EQ(cargada.edad, 77);
    EXPECT_EQ(cargada.mascaraTerrenos, info.mascaraTerrenos);
    EXPECT_EQ(cargada.grande, info.grande);
    ASSERT_EQ(Pasar(&cargada, true), 0);
    EXPECT_EQ(prueba::Leer(fichero), guardado);

    prueba::Escribir(fichero, prueba::TBytesArchivo(guardado.begin(), guardado.end() - 2));
    EXPECT_NE(Pasar(&cargada, false), 0) << "a cut record";
}

}  // namespace
