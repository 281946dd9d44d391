#pragma once
// Soldiers walking on the troop movement's open 32 x 32 test map: a soldier of a troop (or on its
// own) whose body records the postures its movement asks for, and ticks of its movement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "tests/movement/TropaMovimientoPrueba.h"

// Keeps the names of the posture requests; plays nothing.
class CCuerpoGrabador : public CCuerpoUnidad {
public:
    void PonerReposo() override { peticiones.emplace_back("PonerReposo"); }
    void PonerAndar() override { peticiones.emplace_back("PonerAndar"); }
    void GirarDerecha() override { peticiones.emplace_back("GirarDerecha"); }
    void GirarIzquierda() override { peticiones.emplace_back("GirarIzquierda"); }
    void Frenar(bool /*conEspera*/) override { peticiones.emplace_back("Frenar"); }
    bool Pidio(const std::string& peticion) const {
        for (const std::string& hecha : peticiones) {
            if (hecha == peticion) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> peticiones;
};

class CMovimientoUnidadPrueba : public CTropaMovimientoPrueba {
protected:
    // A soldier of the troop at the point, walking at the speed, with a recording body.
    CUnidad* SoldadoEn(CTropa* tropa, float x, float z, float velocidad = 0.1f) {
        CUnidad* unidad = Soldado(tropa);
        unidad->Colocar(x, z);
        unidad->PonerAngulo(0.0f);
        cuerpo = new CCuerpoGrabador;
        unidad->PonerCuerpo(cuerpo);
        unidad->DarMovimiento()->PonerVelocidad(velocidad);
        return unidad;
    }
    // Ticks of the soldier's movement, until it stops or the count runs out; the ticks taken.
    static int Andar(CUnidad* unidad, int maximo) {
        int ticks = 0;
        while (ticks < maximo && unidad->DarMovimiento()->DarEstado() != MOVIMIENTO_PARADO) {
            unidad->DarMovimiento()->Actualizar();
            ticks++;
        }
        return ticks;
    }
    static void Tick(CUnidad* unidad, int veces = 1) {
        for (int i = 0; i < veces; i++) {
            unidad->DarMovimiento()->Actualizar();
        }
    }

    CCuerpoGrabador* cuerpo = nullptr;
};
