/*
 * Reads damage records from data blocks and turns amounts and percentages into damage, with
 * conversions that stay defined for extreme data. LeerDanyoNombrado hands its nested block to
 * LeerDanyo. CalcularDanyo builds the non-fire damage term by term through SumarTermino and
 * Termino, which rest on ProductoEnteros and TruncarAEntero. No state is kept between calls.
 */
#include "defs/Danyo.h"

#include <cmath>
#include <cstring>

#include "base/LectorDatos.h"
#include "defs/LecturaDefiniciones.h"

namespace {

enum : int32_t {
    PC_NOMBRE = 44,
    PC_DANYO = 0,
    PC_MELEE = 1,
    PC_PROYECTIL = 2,
    PC_INCENDIO = 3,
    PC_GOLPE = 4,
    PC_EDIFICIO = 5,
};

const TPalabraClave kClavesDanyo[] = {
    {PC_MELEE, "*MELEE"},       {PC_PROYECTIL, "*PROYECTIL"}, {PC_INCENDIO, "*INCENDIO"},
    {PC_GOLPE, "*GOLPE"},       {PC_EDIFICIO, "*EDIFICIO"},
};

const TPalabraClave kClavesDanyoNombrado[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_DANYO, "*DANYO"},
};

// One percentage term: the 32-bit product times 0.01 in single precision, truncated.
int32_t Termino(int32_t cantidad, int32_t porcentaje) {
    // Each term is truncated on its own before it is summed: 25 at 30 percent gives 750, then 7.5,
    // then 7. Two such terms add 14, not 15.
    const float escalado = static_cast<float>(ProductoEnteros(cantidad, porcentaje)) * 0.01f;
    return TruncarAEntero(escalado);
}

void SumarTermino(int32_t* suma, int32_t cantidad, int32_t porcentaje) {
    if (cantidad == 0) {
        return;
    }
    const int32_t termino = Termino(cantidad, porcentaje);
    if (termino > 0) {
        *suma += termino;
    }
}

}  // namespace

int32_t ProductoEnteros(int32_t a, int32_t b) {
    // Unsigned arithmetic wraps by definition, where signed overflow is undefined: 65536 times
    // 32768 gives INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t SumaEnteros(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t TruncarAEntero(double valor) {
    // Only NaN differs from itself. Both range tests below are false for NaN, so without this
    // check it would reach the cast.
    if (!(valor == valor)) {
        return 0;
    }
    if (valor >= 2147483647.0) {
        return INT32_MAX;
    }
    if (valor <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(valor);
}

int LeerDanyo(TDanyo* danyo, CLectorDatos* lector) {
    *danyo = TDanyo{};
    return LeerBloque(lector, kClavesDanyo, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_MELEE: bloque->LeerEntero(&danyo->melee, 0); break;
        case PC_PROYECTIL: bloque->LeerEntero(&danyo->proyectil, 0); break;
        case PC_INCENDIO: bloque->LeerEntero(&danyo->incendio, 0); break;
        case PC_GOLPE: bloque->LeerEntero(&danyo->golpe, 0); break;
        case PC_EDIFICIO: bloque->LeerEntero(&danyo->edificio, 0); break;
        default: break;
        }
        return 0;
    });
}

int LeerDanyoNombrado(TDanyoNombrado* danyo, CLectorDatos* lector) {
    // The record is not cleared here: without *NOMBRE the name keeps what the caller left, while
    // each *DANYO block starts from zeros in LeerDanyo.
    return LeerBloque(lector, kClavesDanyoNombrado, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_NOMBRE) {
            LeerTexto(bloque, danyo->nombre);
        } else if (id == PC_DANYO) {
            return LeerDanyo(&danyo->danyo, bloque);
        }
        return 0;
    });
}

void CalcularDanyo(const TDanyo& cantidades, const TDanyo& porcentajes, float multiplicador,
                   int32_t* danyo, int32_t* fuego) {
    if (danyo) {
        int32_t suma = 0;
        SumarTermino(&suma, cantidades.melee, porcentajes.melee);
        SumarTermino(&suma, cantidades.proyectil, porcentajes.proyectil);
        SumarTermino(&suma, cantidades.golpe, porcentajes.golpe);
        SumarTermino(&suma, cantidades.edificio, porcentajes.edificio);
        // Zero means no multiplier, not zero damage. Otherwise the product is rounded up: 7 times
        // 1.5 is 10.5 and gives 11.
        if (multiplicador != 0.0f) {
            suma = TruncarAEntero(std::ceil(static_cast<float>(suma) * multiplicador));
        }
        *danyo = suma;
    }
    // Fire does not pass through SumarTermino, so a negative percentage gives a negative result.
    if (fuego) {
        *fuego = cantidades.incendio != 0 ? Termino(cantidades.incendio, porcentajes.incendio) : 0;
    }
}
