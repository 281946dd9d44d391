#pragma once
// A world of two sides for the ability actions: a troop of ten soldiers with a maximum mana of
// 1,000, an enemy troop, registered abilities made in place, and the debug switches of free
// mana. Its base serves the troop's own ability tests.
#include <string>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/GrupoArmas.h"
#include "defs/Definiciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "combat/ComportamientoUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace prueba {

// The object saved to (escribir) or loaded from the file in the world's context; its result.
template <class T>
int PasarEnMundo(const std::string& ruta, CMundo* mundo, T* objeto, bool escribir) {
    return Pasar(ruta, escribir, [&](CArchivo* archivo) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(mundo);
        return objeto->Serializar(archivo, &contexto);
    });
}

}  // namespace prueba

// Abilities registered in place over the formation world, their value blocks, and the debug
// switches of free mana.
class HabilidadPrueba : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        mundo.PonerModoJuego(&modo);
    }
    // A registered ability of the interned name, listed by the soldiers' type when listed.
    TDefHabilidad* Habilidad(const char* nombre, uint32_t flags = 0, bool listada = true) {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        habilidad->flagsTipo = flags;
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        if (listada) {
            EXPECT_EQ(soldado->habilidades.Insertar(habilidad->nombre, -1), 0);
        }
        return habilidad;
    }
    static TValorHabilidad Valor(bool absoluto, float valor, int32_t origen) {
        TValorHabilidad bloque;
        bloque.absoluto = absoluto;
        bloque.valor = valor;
        bloque.origen = origen;
        return bloque;
    }
    void Gratis(bool gratis) { modo.depuracion = gratis ? 0x8 | 0x100000 : 0; }
    // A weapon of the soldiers' type for the state, with its ranges.
    TDefArma* Arma(const char* estado, float minimo, float maximo) {
        if (!grupo) {
            grupo = CrearDefinicion<CGrupoArmas>();
            CopiarTexto(grupo->tipoUnidad, "SOLDADO");
            EXPECT_TRUE(DarListaGruposArmas()->Anyadir(grupo));
        }
        auto* arma = CrearDefinicion<TDefArma>();
        CopiarTexto(arma->unidad, "SOLDADO");
        CopiarTexto(arma->estado, estado);
        arma->rangoMin = minimo;
        arma->rangoMax = maximo;
        EXPECT_EQ(grupo->armas.Insertar(arma, -1), 0);
        return arma;
    }

    CModoJuegoPrueba modo;
    CGrupoArmas* grupo = nullptr;
};

class AccionHabilidadPrueba : public HabilidadPrueba {
protected:
    void SetUp() override {
        HabilidadPrueba::SetUp();
        soldado->manaMaximo = 100;
        propia = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        ajena = mundo.CrearCivilizacion("Galia", nullptr, 1, "HUMANA");
        tropa = Tropa(10, &filas, 5.0f, 10.0f);
        tropa->PonerCivilizacion(propia);
        enemiga = Tropa(4, &filas, 15.0f, 10.0f);
        enemiga->PonerCivilizacion(ajena);
        enemiga->PonerMascaraVisibilidad(0xFFFF);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        FormacionTropaPrueba::TearDown();
    }
    // A registered ability of the interned name, listed by the soldiers' type and taken up by
    // the troops made so far.
    TDefHabilidad* Habilidad(const char* nombre, uint32_t flags = 0) {
        TDefHabilidad* habilidad = HabilidadPrueba::Habilidad(nombre, flags);
        for (CTropa* t : tropas) {
            t->CrearHabilidades();
        }
        return habilidad;
    }
    // The soldiers of the troop whose behaviour holds a throw.
    static int ConLanzamiento(const CTropa* t) {
        int cuenta = 0;
        for (auto* nodo = t->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            cuenta += nodo->elemento->DarComportamiento()->DarHabilidad() ? 1 : 0;
        }
        return cuenta;
    }
    // Saves (escribir) or loads the object through the test's file.
    template <class T>
    int Pasar(T* objeto, bool escribir) {
        return prueba::PasarEnMundo(ruta, &mundo, objeto, escribir);
    }
    prueba::TBytesArchivo Bytes() const { return prueba::Leer(ruta); }
    // Save, load into a new object of the kind, save again: both saves byte for byte.
    template <class T>
    void ComprobarIdaYVuelta(T* accion) {
        ASSERT_EQ(Pasar(accion, true), 0);
        const prueba::TBytesArchivo guardado = Bytes();
        T leida;
        ASSERT_EQ(Pasar(&leida, false), 0);
        ASSERT_EQ(Pasar(&leida, true), 0);
        EXPECT_EQ(Bytes(), guardado);
    }
    // An action of the kind started by the troop with the arguments, then round-tripped.
    template <class T, class... TArgumentos>
    void IniciarIdaYVuelta(TArgumentos... argumentos) {
        T accion;
        ASSERT_EQ(accion.Iniciar(tropa, argumentos...), 0);
        ComprobarIdaYVuelta(&accion);
    }

    CCivilizacion* propia = nullptr;
    CCivilizacion* ajena = nullptr;
    CTropa* tropa = nullptr;
    CTropa* enemiga = nullptr;
    std::string ruta = prueba::RutaTemporal("habilidad", "accion.sav");
};
