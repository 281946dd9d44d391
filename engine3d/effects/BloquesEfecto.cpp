/*
 * Copies a parameter block into an effect's record, one value after another. Each LeerBloque makes
 * a reader that starts at index 0 and moves on by one with every call, so the order of the calls
 * is the layout of the block. Inserting, dropping or swapping a call shifts the meaning of the
 * values after it. The record must already hold its defaults, because its current contents are the
 * fallback.
 */
#include "engine3d/effects/BloquesEfecto.h"

#include <algorithm>

#include "engine3d/effects/Efecto.h"

namespace {

// Reads the block's values in field order, each over its default.
class CLectorBloque {
public:
    explicit CLectorBloque(const TParametrosEfecto* nuevoBloque) : bloque(nuevoBloque) {}

    void Real(float* campo) { *campo = ValorBloque(bloque, indice++, *campo); }
    // The default passes through float as well, so a count above 16777216 may lose its last
    // digits.
    void Cuenta(uint32_t* campo) {
        *campo = Milisegundos(ValorBloque(bloque, indice++, float(*campo)));
    }
    // Stores exactly 0 or 1, also when the value comes from the default.
    void Bandera(int32_t* campo) {
        *campo = ValorBloque(bloque, indice++, float(*campo)) != 0.0f ? 1 : 0;
    }

private:
    const TParametrosEfecto* bloque;
    int indice = 0;
};

}  // namespace

// Clamps before the cast, since converting a negative float to unsigned is undefined. Fractions
// are cut: -250 gives 0 and 1999.9 gives 1999. The value must stay below 2^32.
uint32_t Milisegundos(float valor) { return uint32_t(std::max(valor, 0.0f)); }

void LeerBloque(const TParametrosEfecto* bloque, TParamsEfectoFuego* p) {
    CLectorBloque l(bloque);
    l.Real(&p->subida);
    l.Real(&p->tamano);
    l.Real(&p->ritmo);
    l.Real(&p->anchoAnillo);
    l.Real(&p->duracion);
    l.Real(&p->radioMinimo);
    l.Bandera(&p->rectangular);
    l.Real(&p->fondo);
    l.Real(&p->ancho);
}

// No size or rate here: the flag is value 4, where the fire's block has it at 6.
void LeerBloque(const TParametrosEfecto* bloque, TParamsEfectoHumo* p) {
    CLectorBloque l(bloque);
    l.Real(&p->opacidad);
    l.Real(&p->subida);
    l.Real(&p->anchoAnillo);
    l.Real(&p->crecimiento);
    l.Bandera(&p->rectangular);
    l.Real(&p->fondo);
    l.Real(&p->ancho);
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoImpacto* p) {
    CLectorBloque l(bloque);
    l.Real(&p->radioMinimo);
    l.Real(&p->opacidad);
    l.Real(&p->tamano);
    l.Real(&p->crecimiento);
    l.Cuenta(&p->numero);
    l.Real(&p->subida);
    l.Real(&p->anchoAnillo);
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsPiezasRotas* p) {
    CLectorBloque l(bloque);
    l.Cuenta(&p->numero);
    l.Real(&p->tamano);
    l.Real(&p->subida);
    l.Real(&p->gravedad);
    l.Real(&p->anchoAnillo);
    l.Real(&p->dispersion);
    l.Real(&p->duracion);
}

// Values 0, 2, 3 and 4 are whole numbers; the ring width at 1 and the inner radius at 5 stay real.
void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoDestruccion* p) {
    CLectorBloque l(bloque);
    l.Cuenta(&p->espera);
    l.Real(&p->anchoAnillo);
    l.Cuenta(&p->vidaBase);
    l.Cuenta(&p->vidaAzar);
    l.Cuenta(&p->numero);
    l.Real(&p->radioInterior);
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsFuegoPradera* p) {
    CLectorBloque l(bloque);
    // The braced list is walked left to right, so its order is the block's order. fondo is value 4
    // here but 7 in the other fire block.
    for (float* campo : {&p->subida, &p->tamano, &p->ritmo, &p->duracion, &p->fondo, &p->ancho}) {
        l.Real(campo);
    }
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoPradera* p) {
    CLectorBloque l(bloque);
    for (float* campo :
         {&p->opacidad, &p->subida, &p->crecimiento, &p->ritmo, &p->fondo, &p->ancho}) {
        l.Real(campo);
    }
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsOndaAgua* p) {
    CLectorBloque l(bloque);
    l.Bandera(&p->soloEmisor);
    l.Real(&p->conservado);
    l.Real(&p->duracion);
}

void LeerBloque(const TParametrosEfecto* bloque, TParamsMagia* p) {
    CLectorBloque l(bloque);
    // Six reals fill values 0 to 5, which puts the flag at 6.
    for (float* campo : {&p->segundo, &p->tamano, &p->ritmo, &p->escala, &p->sexto, &p->septimo}) {
        l.Real(campo);
    }
    l.Bandera(&p->rectangular);
    l.Real(&p->fondo);
    l.Real(&p->ancho);
}
