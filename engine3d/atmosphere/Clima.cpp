/*
 * Runs the rain, snow or blowing sand that fills a box of 20 by 20 units ahead of the camera.
 * After Init, Actualizar runs once per tick: it moves the amount toward its target, steps the wet
 * and dry cycle, the gusts and the lightning, and counts the tick. For each frame Posicionar sets
 * the box centre and then Animar moves the particles by the time since the last frame, worked out
 * from those counted ticks and the fraction of the current one. Particle positions are relative to
 * the centre in axes turned 45 degrees from the world's. The amount, target and hold can also be
 * set from outside or carried as a fixed block of bytes.
 */
#include "engine3d/atmosphere/Clima.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/LectorImagenes.h"

namespace {

constexpr float kDosPi = 6.283185f;
constexpr float kPi = 3.141592f;
constexpr float kMedioPi = 1.570796f;
constexpr float kGiroCaja = 0.785398f;
constexpr float kSeno45 = 0.70710677f;
constexpr float kLadoMedio = 10.0f;
constexpr float kLado = 20.0f;
// Rain strength is the amount over 1000 and snow strength the amount over 1500, so both run from 0
// to 1.
constexpr int32_t kMaxLluvia = 1000;
constexpr int32_t kMaxNieve = 1500;
constexpr int32_t kPasoAutomatico = 10;

float U() { return float(AleatorioPresentacion()) / float(kMaxAleatorioPresentacion); }
float Aleatorio20() { return U() * kLado - kLadoMedio; }

// Moves a box coordinate by -d and brings it back into [-10, 10] by one step of 20.
float MoverConVuelta(float x, float d) {
    // One step of 20 is enough while x is within the box and d is within (-20, 20): x 8 and d -5
    // give 13, which becomes -7.
    x -= d;
    if (x < -kLadoMedio) {
        x += kLado;
    } else if (x > kLadoMedio) {
        x -= kLado;
    }
    return x;
}

// Into (-20, 20) by repeated steps of 20.
float DentroDeCaja(float x) {
    // Whole box widths can be dropped because positions wrap at the same width: 47 becomes 7.
    while (x >= kLado) {
        x -= kLado;
    }
    while (x <= -kLado) {
        x += kLado;
    }
    return x;
}

void Girar(float angulo, float* x, float* z) {
    const float c = std::cos(angulo);
    const float s = std::sin(angulo);
    // The new x waits in nx because the z line still needs the old one. A quarter turn takes (1,
    // 0) to (0, 1).
    const float nx = *x * c - *z * s;
    *z = *z * c + *x * s;
    *x = nx;
}

// Lowest byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
void PonerU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) {
        p[i] = uint8_t(v >> (8 * i));
    }
}
uint32_t LeerU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PonerF32(uint8_t* p, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    PonerU32(p, bits);
}
float LeerF32(const uint8_t* p) {
    const uint32_t bits = LeerU32(p);
    float v = 0.0f;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace

// Six fields of four bytes each, at offsets 0 to 20. LeerEstadoClima must use the same offsets;
// floats travel as their bits, so they come back exactly.
void EscribirEstadoClima(const TEstadoClima& e, uint8_t (&bytes)[kTamEstadoLluvia]) {
    PonerU32(bytes, e.flags);
    PonerF32(bytes + 4, e.cantidad);
    PonerF32(bytes + 8, e.objetivo);
    PonerF32(bytes + 12, e.paso);
    PonerF32(bytes + 16, e.frecuenciaRelampagos);
    PonerU32(bytes + 20, uint32_t(e.mantener));
}

TEstadoClima LeerEstadoClima(const uint8_t (&bytes)[kTamEstadoLluvia]) {
    TEstadoClima e;
    e.flags = LeerU32(bytes);
    e.cantidad = LeerF32(bytes + 4);
    e.objetivo = LeerF32(bytes + 8);
    e.paso = LeerF32(bytes + 12);
    e.frecuenciaRelampagos = LeerF32(bytes + 16);
    e.mantener = int32_t(LeerU32(bytes + 20));
    return e;
}

// --- creation and device ---

CClima::CClima() = default;
CClima::~CClima() { End(); }

int32_t CClima::Init(int32_t nuevoTipo, TEntornoClima entorno, const TParamsClima& p) {
    // Must come before dispositivo is replaced, because End takes this object off the device it
    // was registered with.
    End();
    params = p;
    parametros = entorno.parametros;
    dispositivo = entorno.dispositivo;
    sistema = entorno.sistema;
    lista = entorno.lista;
    consultaAgua = std::move(entorno.consultaAgua);
    centro = centroAnterior = TVector3{};
    ticksDesdeFrame = 0;
    relampago = 0;
    trueno = false;
    fuerza = objetivo = 0.0f;
    estadoRafaga = 0;
    faseRafaga = faseRemolino = 0.0f;
    dibujados = 0;
    inclinacion = 0.0f;
    tiempoFrame = 0;
    cantidad = numSalpicaduras = 0;
    ultimaFraccion = 0.0f;
    script = false;
    sombraNubes = 255;
    textura = std::make_unique<CTextura>();
    tipo = nuevoTipo;
    rafagaX = 1.0f;
    rafagaZ = 0.0f;
    Girar(U() * kDosPi, &rafagaX, &rafagaZ);
    frecuenciaRelampagos = p.frecuenciaRelampagos;
    // One draw picks the sign and a second the size, so giro lies between -1 and 1.
    const float moneda = U();
    giro = moneda < 0.5f ? -U() : U();
    const int32_t r = PasosSegundo();
    // The first gust waits one to two minutes: 900 to 1800 ticks at 15 per second. InitArena
    // shortens this afterwards, so the kind's own setup must follow.
    esperaRafaga = 60 * r + int32_t(std::nearbyint(U() * float(60 * r)));
    // Scaled by the tick rate to keep the change near 150 a second: 10 per tick at 15 ticks, 5 at
    // 30.
    paso = 150 / r;
    if (tipo == kClimaNieve) {
        InitNieve();
    } else if (tipo == kClimaArena) {
        InitArena();
    } else {
        InitLluvia();
    }
    lector = std::make_unique<CLectorImagenes>();
    lector->Init();
    int32_t error = CargarTexturaGota();
    // Without a device the weather still runs, with no texture and no registration.
    if (error == 0 && dispositivo) {
        error = dispositivo->RegistrarRecurso(this);
    }
    if (error != 0) {
        // End does nothing until iniciado is set, so the flag goes up first to let it release what
        // was made here.
        iniciado = true;
        End();
        return error;
    }
    CrearTablaGiros();
    iniciado = true;
    return 0;
}

void CClima::InitLluvia() {
    // The full set of drops exists from the start; cantidad says how many from the front are
    // moved. Random phases spread them over the height of the fall.
    gotas.assign(kNumGotasClima, TGotaLluvia{});
    for (TGotaLluvia& g : gotas) {
        g.x = Aleatorio20();
        g.z = Aleatorio20();
        g.fase = U();
    }
    salpicaduras.assign(kNumSalpicadurasClima, TSalpicadura{});
    for (TSalpicadura& s : salpicaduras) {
        s.x = Aleatorio20();
        s.z = Aleatorio20();
        s.fase = U();
    }
    // Starts dry and holds for five seconds before ActualizarCiclo chooses a target.
    estado = kManteniendo;
    cantidad = 0;
    mantener = 5 * PasosSegundo();
    fuerza = objetivo = 0.0f;
    if (const CTerrenoVisual* terreno = Terreno()) {
        anchoMapa = float(terreno->DarColumnas() - 1);
        altoMapa = float(terreno->DarFilas() - 1);
    }
}

void CClima::InitNieve() {
    // One record more than the flakes that move, because MoverCopos blends each flake's drift with
    // that of the next one.
    copos.assign(kNumCoposClima + 1, TCopo{});
    const auto deriva = [] {
        const float d = U() * 9.5f;
        return U() >= 0.5f ? -d : d;
    };
    for (TCopo& c : copos) {
        c.x = Aleatorio20();
        c.z = Aleatorio20();
        c.derivaX = deriva();
        c.derivaZ = deriva();
        c.fase = U();
        c.reserva = std::min(U() + 0.5f, 1.0f);
        c.y = 12.0f * c.fase;
        // Shifts the drift toward the negative side, leaving it between -9.5 and 4.75: 3 becomes
        // -1.75, and -8 would be -12.75 but stops at -9.5.
        c.derivaX = std::max(c.derivaX - 4.75f, -9.5f);
        c.derivaZ = std::max(c.derivaZ - 4.75f, -9.5f);
    }
    float d = 1.5f;
    // Each layer is 0.3 larger than the one before, from 1.5 up, and starts at a random x within
    // its own scale on either side of zero.
    for (TCapaClima& capa : capas) {
        capa.y = U();
        capa.x = U() * 2.0f * d - d;
        capa.angulo = 0.0f;
        capa.escala = d;
        d += 0.3f;
    }
    estado = kManteniendo;
    cantidad = 0;
    mantener = 5 * PasosSegundo();
    fuerza = objetivo = 0.0f;
}

void CClima::InitArena() {
    // Sand uses the snow's flakes and layers, then replaces the strength and the wait that were
    // set before.
    InitNieve();
    // Gust strength is multiplied by fuerza, and the tick for sand never raises it, so at 0 no
    // gust would show.
    fuerza = 1.0f;
    esperaRafaga = 5 * PasosSegundo();
}

void CClima::End() {
    if (!iniciado) {
        return;
    }
    // The device holds a pointer to this object, so it is taken off the list before the texture
    // and the particles go.
    if (dispositivo) {
        (void)dispositivo->QuitarRecurso(this);
    }
    tablaGiros.clear();
    lector.reset();
    textura.reset();
    gotas.clear();
    copos.clear();
    salpicaduras.clear();
    iniciado = false;
}

void CClima::Liberar() {
    // Frees only the texture's contents. The CTextura object stays, so that Restaurar can load
    // into it again.
    if (textura) {
        textura->Liberar();
    }
}

int32_t CClima::Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& nuevoSistema) {
    dispositivo = &renderDevice;
    sistema = &nuevoSistema;
    (void)CargarTexturaGota();
    return 0;
}

int32_t CClima::CargarTexturaGota() {
    // Having no device counts as success, which lets Init finish in a run without graphics.
    if (!dispositivo || !dispositivo->DarDispositivo() || !sistema) {
        return 0;
    }
    const char* fichero = tipo == kClimaNieve   ? "FX\\GotaNieve.tga"
                          : tipo == kClimaArena ? "FX\\GotaDesierto.tga"
                                                : "FX\\GotaLluvia.tga";
    CCreadorTexturas creador;
    if (creador.Init(dispositivo, sistema) != 0) {
        return 1;
    }
    return creador.CargarTexturaDeFichero(fichero, lector.get(), true, false, 0, textura.get());
}

void CClima::CrearTablaGiros() {
    // 256 turns by four corners, found at 4 * i + j. Turn i is i * pi / 128 and each corner adds a
    // quarter turn, so turn 64 corner 0 equals turn 0 corner 1.
    tablaGiros.assign(256 * 4, {0.0f, 0.0f});
    for (int32_t i = 0; i < 256; i++) {
        for (int32_t j = 0; j < 4; j++) {
            const float angulo = float(i) * kPi * 0.0078125f + float(j) * kMedioPi;
            tablaGiros[size_t(4 * i + j)] = {std::cos(angulo), std::sin(angulo)};
        }
    }
}

CTerrenoVisual* CClima::Terreno() const { return lista ? lista->DarTerreno() : nullptr; }

int32_t CClima::PasosSegundo() const {
    // The fallback of 15 also keeps the divisions by the tick rate away from zero.
    return parametros && parametros->pasosPorSegundo > 0 ? parametros->pasosPorSegundo : 15;
}

bool CClima::Apagado() const {
    return parametros && (parametros->flagsMotor & kMotorSinAtmosfera) != 0;
}

void CClima::PonerSombraNubes(int32_t valor) {
    sombraNubes = uint8_t(std::clamp(valor, 0, 255));
    if (CTerrenoVisual* terreno = Terreno()) {
        terreno->PonerIntensidadNubes(sombraNubes);
    }
}

// --- per tick ---

void CClima::Actualizar() {
    if (!iniciado) {
        return;
    }
    // While the atmosphere is switched off the amount, the cycle and the gusts stand still, and
    // the tick is not counted for Animar.
    if (Apagado()) {
        PonerSombraNubes(255);
        return;
    }
    if (tipo == kClimaNieve) {
        ActualizarNieve();
    } else if (tipo == kClimaArena) {
        ActualizarRafagas(0.0055f);
    } else {
        ActualizarLluvia();
    }
    ticksDesdeFrame++;
}

void CClima::ActualizarLluvia() {
    // The target as a number of drops: 0.5 becomes 500.
    const int32_t t = std::min(int32_t(objetivo * 1000.0f), kMaxLluvia);
    if (t == cantidad) {
        // One splash for every ten drops, held to the number of splash records because
        // MoverSalpicaduras indexes them by this count.
        numSalpicaduras = std::min(cantidad * 100 / 1000, kNumSalpicadurasClima);
        fuerza = objetivo;
        // Reaching the target ends the move; only from here does ActualizarCiclo count the hold
        // down.
        if (estado == kMoviendo) {
            estado = kManteniendo;
        }
    } else {
        // The clamp lets the amount land exactly on the cycle's targets of 0 and 1000 when the
        // step would pass them: 995 plus 10 gives 1000.
        cantidad = std::clamp(t < cantidad ? cantidad - paso : cantidad + paso, 0, kMaxLluvia);
        numSalpicaduras = std::min(cantidad * 100 / 1000, kNumSalpicadurasClima);
        fuerza = float(cantidad) * 0.001f;
    }
    if (fuerza > 0.1f) {
        ProbarRelampago();
    }
    ActualizarCiclo();
    // More rain gives a lower value: 0 drops give 255, 500 give 127 and 1000 give 0.
    PonerSombraNubes(int32_t((1.0f - std::min(float(cantidad) * 0.001f, 1.0f)) * 255.0f));
}

void CClima::ActualizarNieve() {
    const int32_t t = std::min(int32_t(objetivo * 1500.0f), kMaxNieve);
    if (t == cantidad) {
        fuerza = objetivo;
        if (estado == kMoviendo) {
            estado = kManteniendo;
        }
    } else if (t < cantidad) {
        cantidad = std::max(cantidad - paso, 0);
        fuerza = float(cantidad) / 1500.0f;
        // Flakes beyond the new amount are only marked. MoverCopos retires them when their fall
        // ends, so none vanishes in mid-air.
        for (int32_t i = cantidad; i < kNumCoposClima; i++) {
            TCopo& c = copos[size_t(i)];
            if (c.estado == kCopoEsperando || c.estado == kCopoEnUso) {
                c.estado = kCopoApagandose;
            }
        }
    } else {
        cantidad = std::min(cantidad + paso, kMaxNieve);
        fuerza = float(cantidad) / 1500.0f;
        // Flakes that come back wait for their next start at the top, where MoverCopos puts them
        // in use, instead of appearing halfway down.
        for (int32_t i = 0; i < cantidad; i++) {
            TCopo& c = copos[size_t(i)];
            if (c.estado == kCopoApagandose || c.estado == kCopoSinUso) {
                c.estado = kCopoEsperando;
            }
        }
    }
    ActualizarCiclo();
    ActualizarRafagas(0.009f);
    // The shade follows dibujados and not cantidad, which already counts flakes that are still
    // waiting: 750 gives 127.
    PonerSombraNubes(int32_t((1.0f - std::min(float(dibujados) / 1500.0f, 1.0f)) * 255.0f));
}

void CClima::ActualizarCiclo() {
    const int32_t r = PasosSegundo();
    // The cycle holds, chooses on the following tick, then moves. It does nothing while moving;
    // the rain or snow tick sets it back to holding once the target is reached.
    if (estado == kManteniendo) {
        if (mantener-- <= 0) {
            estado = kEligiendo;
        }
    } else if (estado == kEligiendo) {
        const float u = U();
        // The limits are in fifteenths of a second, that is, ticks at a rate of 15. Limits 30 and
        // 90 with u 0.5 give 60 ticks at that rate and 120 at 30 ticks per second.
        const auto tiempo = [&](int32_t minimo, int32_t maximo) {
            return int32_t(std::nearbyint(u * float(r) * float(maximo - minimo) * 0.0666667f)) +
                   int32_t(uint32_t(r) * uint32_t(minimo) / 15u);
        };
        // The target alternates: strength of at least one half leads to a dry spell, less leads to
        // full rain or snow.
        if (fuerza >= 0.5f) {
            objetivo = 0.0f;
            mantener = tiempo(params.secoMin, params.secoMax);
        } else {
            objetivo = 1.0f;
            mantener = tiempo(params.lluviaMin, params.lluviaMax);
        }
        paso = kPasoAutomatico;
        estado = kMoviendo;
    }
}

void CClima::ProbarRelampago() {
    // While a flash lasts no other can start. Otherwise the chance is divided by the tick rate, so
    // a frequency of 1 gives about one flash in 13 seconds at any rate.
    if (relampago > 0) {
        relampago--;
    } else if (frecuenciaRelampagos * 0.075f / float(PasosSegundo()) > U()) {
        LanzarRelampago();
    }
}

void CClima::LanzarRelampago() {
    const int32_t r = PasosSegundo();
    // Lasts a third to four fifths of a second: 5 to 12 ticks at 15 per second, and at least 2
    // when the rate is low.
    relampago = std::max(int32_t(U() * float(7 * r / 15) + float(5 * r / 15)), 2);
    trueno = true;
}

void CClima::ActualizarRafagas(float incremento) {
    // State 0 counts down the wait and state 1 runs the gust. The phase starts moving on the tick
    // after the wait ends.
    if (estadoRafaga == 0) {
        if (esperaRafaga < 1) {
            estadoRafaga = 1;
        } else {
            esperaRafaga--;
        }
        return;
    }
    const float antes = DarFuerzaRafaga();
    faseRafaga += incremento;
    // The gust is over when its strength drops from above zero to zero, at a phase of pi: about
    // 349 ticks with the snow's increment and 571 with the sand's.
    if (antes > 0.0f && DarFuerzaRafaga() <= 0.0f) {
        NuevaRafaga();
    }
}

void CClima::NuevaRafaga() {
    const int32_t r = PasosSegundo();
    // Puts the phase back to zero and draws a new wait, direction and turn, as Init does for the
    // first gust.
    faseRafaga = 0.0f;
    estadoRafaga = 0;
    esperaRafaga = 60 * r + int32_t(std::nearbyint(U() * float(60 * r)));
    rafagaX = 1.0f;
    rafagaZ = 0.0f;
    Girar(U() * kDosPi, &rafagaX, &rafagaZ);
    const float moneda = U();
    giro = moneda < 0.5f ? -U() : U();
}

// --- per frame ---

void CClima::Posicionar(const TVector3& posicionCamara, const TVector3& direccion) {
    const float largo =
        std::sqrt(direccion.x * direccion.x + direccion.y * direccion.y + direccion.z * direccion.z);
    // A direction of nearly no length becomes the zero vector instead of being divided by, which
    // leaves the centre straight below the camera.
    direccionVista = largo < 0.000001f ? TVector3{}
                                       : CrearVector3(direccion.x / largo, direccion.y / largo,
                                                      direccion.z / largo);
    // 15 units ahead of the camera and 4 lower: a camera at (0, 20, 0) looking along x gives (15,
    // 16, 0).
    centro = CrearVector3(posicionCamara.x + 15.0f * direccionVista.x,
                          posicionCamara.y + 15.0f * direccionVista.y - 4.0f,
                          posicionCamara.z + 15.0f * direccionVista.z);
}

void CClima::Animar(float f) {
    if (!iniciado || Apagado()) {
        return;
    }
    const float r = float(PasosSegundo());
    // Milliseconds into the current tick: f 0.5 at 15 ticks per second gives 33. DarColorVelo
    // times its flicker with it.
    tiempoFrame = int32_t(f * 1000.0f / r);
    float e = 0.0f;
    // e is the time since the last frame, in ticks. Within the same tick it is the growth of f,
    // and a fraction that goes back adds nothing.
    if (ticksDesdeFrame == 0) {
        if (f > ultimaFraccion) {
            e = f - ultimaFraccion;
            ultimaFraccion = f;
        }
    } else {
        // The rest of the old tick, the whole ticks between and the part of the new one: from 0.75
        // to 0.25 one tick later gives 0.5.
        e = f + 1.0f - ultimaFraccion + float(ticksDesdeFrame - 1);
        ultimaFraccion = f;
    }
    // Phase lost this frame. A drop uses up 0.825 of its phase per second, a fall of about 1.2
    // seconds, and a splash 2.25.
    const float a = e * 0.825f / r;
    const float b = e * 2.25f / r;
    const float c = e * 0.13125f / r;
    TVector3 d;
    if (std::fabs(centro.x - centroAnterior.x) > 0.000001f ||
        std::fabs(centro.y - centroAnterior.y) > 0.000001f ||
        std::fabs(centro.z - centroAnterior.z) > 0.000001f) {
        // How far the box moved since the last frame. Particles are shifted back by it so that
        // they keep their place in the world while the box follows the camera.
        d = CrearVector3(centro.x - centroAnterior.x, centro.y - centroAnterior.y,
                         centro.z - centroAnterior.z);
        // Into box axes: the inverse of the box's turn.
        Girar(-kGiroCaja, &d.x, &d.z);
        d.x = DentroDeCaja(d.x);
        d.z = DentroDeCaja(d.z);
    }
    if (tipo == kClimaNieve) {
        MoverCapas(c, d, kLado);
        MoverCopos(c, d, false);
    } else if (tipo == kClimaArena) {
        MoverCapas(c, d, kLado);
        MoverCopos(1.5f * c, d, true);
        // Sand darkens only with the gust: at full strength the value falls from 255 to 191.
        PonerSombraNubes(int32_t((1.0f - 0.25f * DarFuerzaRafaga()) * 255.0f));
    } else {
        MoverGotas(a, d);
        MoverSalpicaduras(b, d);
    }
    // Needs the old centre, so it comes before centroAnterior is updated. A move of 3 units along
    // the box's turned axis already reaches the limit of 0.06.
    inclinacion = std::clamp(0.02f * (kSeno45 * centroAnterior.x + kSeno45 * centroAnterior.z -
                                      kSeno45 * centro.x - kSeno45 * centro.z),
                             -0.06f, 0.06f);
    centroAnterior = centro;
    ticksDesdeFrame = 0;
}

void CClima::MoverGotas(float a, const TVector3& d) {
    for (int32_t i = 0; i < cantidad && i < int32_t(gotas.size()); i++) {
        TGotaLluvia& g = gotas[size_t(i)];
        g.fase -= a;
        // The phase runs from 1 down to 0 and gives the height above base. base is taken only at a
        // restart, so a falling drop does not rise or sink with the camera.
        if (g.fase > 0.0f) {
            g.x = MoverConVuelta(g.x, d.x);
            g.z = MoverConVuelta(g.z, d.z);
        } else {
            g.x = Aleatorio20();
            g.z = Aleatorio20();
            g.base = centro.y;
            // A long frame may use up more than one fall, so whole units are added until the phase
            // is positive: -1.3 becomes 0.7.
            while (g.fase <= 0.0f) {
                g.fase += 1.0f;
            }
        }
        g.y = 10.0f * g.fase + g.base;
    }
}

void CClima::MoverSalpicaduras(float b, const TVector3& d) {
    const bool quieto = d.x == 0.0f && d.z == 0.0f;
    for (int32_t i = 0; i < numSalpicaduras; i++) {
        TSalpicadura& s = salpicaduras[size_t(i)];
        s.fase -= b;
        bool movida = false;
        if (s.fase > 0.0f) {
            // With the box still, a live splash keeps its place, its visibility and its height.
            if (quieto) {
                continue;
            }
            const float x = s.x, z = s.z;
            s.x = MoverConVuelta(s.x, d.x);
            s.z = MoverConVuelta(s.z, d.z);
            // True only when a coordinate wrapped. Without wrapping the splash is still at the
            // same world point, and its old height and variant hold.
            movida = s.x != x - d.x || s.z != z - d.z;
        } else {
            s.x = Aleatorio20();
            s.z = Aleatorio20();
            while (s.fase <= 0.0f) {
                s.fase += 1.0f;
            }
            movida = true;
        }
        ColocarSalpicadura(&s);
        if (!movida || !s.visible) {
            continue;
        }
        // Turns the box position by 45 degrees into world axes, as ColocarSalpicadura does for the
        // map test.
        const float wx = centro.x + s.x * kSeno45 - s.z * kSeno45;
        const float wz = centro.z + s.x * kSeno45 + s.z * kSeno45;
        const CTerrenoVisual* terreno = Terreno();
        s.y = (terreno ? terreno->DarAltura(wx, wz) : 0.0f) + 0.1f;
        // Variant 0 is for water and 1 for anything else, also when there is no water query. The
        // query takes z before x.
        s.variante = consultaAgua && consultaAgua(int32_t(wz), int32_t(wx)) ? 0 : 1;
    }
}

void CClima::ColocarSalpicadura(TSalpicadura* s) const {
    const float wx = centro.x + s->x * kSeno45 - s->z * kSeno45;
    const float wz = centro.z + s->x * kSeno45 + s->z * kSeno45;
    // The edges themselves are excluded, and the caller asks for the terrain height only after
    // this test passes.
    s->visible = wx > 0.0f && wx < anchoMapa && wz > 0.0f && wz < altoMapa;
}

void CClima::MoverCopos(float c, const TVector3& d, bool polvo) {
    faseRemolino += (180.0f / float(PasosSegundo())) * c;
    const float s = std::sin(faseRemolino);
    // Swirling comes in bursts: zero until the sine passes 0.75 and full from 0.8 on.
    const float k = std::clamp(20.0f * s - 15.0f, 0.0f, 1.0f);
    const float w = (s + 1.0f) / 2.0f;
    const float g = DarFuerzaRafaga();
    // Gusts widen the drift: strength 0.5 doubles it, as sqrt(1) + 1 is 2. Dust drifts at 0.7 of
    // that.
    const float escala = c * (std::sqrt(2.0f * g) + 1.0f) * (polvo ? 0.7f : 1.0f);
    const float giroCopo = k * std::sin(5.0f * c);
    const float caida = 0.3f * c;
    const float factorViento = polvo ? 49.5f : 55.0f;
    const float vientoX = factorViento * c * g * rafagaX;
    const float vientoZ = factorViento * c * g * rafagaZ;
    const float alturaSalida = polvo ? 15.0f : 12.0f;
    // The last record is only read as a neighbour and never moved, hence the test on i + 1.
    for (int32_t i = 0; i < kNumCoposClima && size_t(i + 1) < copos.size(); i++) {
        TCopo& copo = copos[size_t(i)];
        const TCopo& siguiente = copos[size_t(i + 1)];
        copo.fase -= caida;
        if (copo.fase > 0.0f) {
            const float dx = ((1.0f - w) * siguiente.derivaX + w * copo.derivaX) * escala;
            const float dz = ((1.0f - w) * siguiente.derivaZ + w * copo.derivaZ) * escala;
            // MoverConVuelta subtracts its argument, so the wind pushes toward +rafagaX and, in
            // the next line, toward -rafagaZ, the same signs as in DarViento.
            copo.x = MoverConVuelta(copo.x, d.x - dx - vientoX);
            copo.z = MoverConVuelta(copo.z, d.z - dz + vientoZ);
        } else {
            copo.x = Aleatorio20();
            copo.z = Aleatorio20();
            copo.base = centro.y;
            while (copo.fase <= 0.0f) {
                copo.fase += 1.0f;
            }
            copo.y = alturaSalida * copo.fase + copo.base;
            // A restart at the top is the one place here where a waiting flake comes into use and
            // a fading one goes out of use.
            if (copo.estado == kCopoEsperando) {
                copo.estado = kCopoEnUso;
            } else if (copo.estado == kCopoApagandose) {
                copo.estado = kCopoSinUso;
            }
        }
        // 3.6 is the snow's height of 12 times the 0.3 by which the phase falls, so height and
        // phase run out together. Dust does not fall but stays 2 units above its base.
        copo.y = polvo ? copo.base + 2.0f : copo.y - 3.6f * c;
        Girar(giroCopo, &copo.derivaX, &copo.derivaZ);
    }
}

void CClima::MoverCapas(float c, const TVector3&, float k) {
    for (size_t i = 0; i < capas.size(); i++) {
        TCapaClima& capa = capas[i];
        // h is how far the layer reaches on each side of its position, allowing for its turning.
        const float h = capa.escala * std::sqrt(2.0f);
        const auto mover = [&](float* x, float viento) {
            if (viento > 0.0f) {
                *x += k * viento * c;
                // Once wholly past 1 the layer goes back in steps of h until it lies before 0:
                // with scale 1.5, h is about 2.12 and 3.2 ends near -3.16. The negative branch
                // mirrors this.
                if (*x - h > 1.0f) {
                    while (*x + h > 0.0f) {
                        *x -= h;
                    }
                }
            } else if (viento < 0.0f) {
                *x += k * viento * c;
                if (*x + h < 0.0f && *x - h < 1.0f) {
                    while (*x - h < 1.0f) {
                        *x += h;
                    }
                }
            }
        };
        mover(&capa.x, rafagaX);
        mover(&capa.y, rafagaZ);
        // Neighbouring layers turn in opposite directions.
        capa.angulo += (i % 2 == 1) ? 3.0f * c : -3.0f * c;
    }
    // The gust direction turns slowly while the weather moves, to the side and at the speed that
    // giro gives.
    Girar(c * giro * 0.3f, &rafagaX, &rafagaZ);
}

// --- queries and commands ---

float CClima::DarFuerzaRafaga() const {
    // Doubling the sine before the cap gives a quick rise and a long plateau: full strength from a
    // phase of pi / 6 to 5 pi / 6.
    const float s = 2.0f * std::sin(faseRafaga);
    return s < 0.0f ? 0.0f : fuerza * std::min(s, 1.0f);
}

bool CClima::DarViento(TVector3* out) const {
    const float g = DarFuerzaRafaga();
    // Without a gust the caller's vector is left untouched.
    if (g <= 0.0f) {
        return false;
    }
    float x = g * rafagaX;
    float z = -g * rafagaZ;
    // From box axes to world axes.
    Girar(kGiroCaja, &x, &z);
    *out = CrearVector3(x, 0.0f, z);
    return true;
}

float CClima::DarNivelSonido() const {
    if (!iniciado || Apagado()) {
        return 0.0f;
    }
    if (tipo == kClimaNieve || tipo == kClimaArena) {
        // The root lifts weak gusts: strength 0.25 sounds at 0.5.
        return std::sqrt(DarFuerzaRafaga());
    }
    return float(cantidad) * 0.001f;
}

bool CClima::TomarTrueno() {
    // Reading clears the flag, so each lightning flash is reported once.
    const bool hubo = trueno;
    trueno = false;
    return hubo;
}

void CClima::PonerEstado(const TEstadoClima& s) {
    mantener = s.mantener;
    objetivo = s.objetivo;
    // A step of 1.0 means 10 drops or flakes per tick. At least 1 is kept, or the amount would
    // never reach its target.
    paso = std::max(int32_t(10.0f * s.paso), 1);
    frecuenciaRelampagos = s.frecuenciaRelampagos;
    estado = kMoviendo;
    script = (s.flags & kEstadoClimaScript) != 0;
    // Without this flag the current amount stays and moves to the new target step by step.
    if ((s.flags & kEstadoClimaAplicarCantidad) != 0) {
        PonerCantidad(s.cantidad);
    }
}

TEstadoClima CClima::DarEstadoClima() const {
    TEstadoClima s;
    // Snow keeps its flake count: a thousandth of it comes back through PonerCantidad.
    s.cantidad = tipo == kClimaNieve ? float(cantidad) * 0.001f : fuerza;
    s.objetivo = objetivo;
    s.paso = float(paso) * 0.1f;
    s.frecuenciaRelampagos = frecuenciaRelampagos;
    s.mantener = mantener;
    // The flag that applies the amount is not set here, so a state put back unchanged restores
    // target, step and hold but leaves the current amount alone.
    s.flags = script ? kEstadoClimaScript : 0;
    return s;
}

void CClima::PonerCantidad(float a) {
    fuerza = a;
    numSalpicaduras = int32_t(a * 100.0f);
    // Thousandths for snow too, so its full 1500 flakes need 1.5.
    cantidad = int32_t(a * 1000.0f);
    if (tipo != kClimaLluvia) {
        numSalpicaduras = 0;
    }
    if (tipo == kClimaNieve) {
        for (int32_t i = 0; i < kNumCoposClima && size_t(i) < copos.size(); i++) {
            // Flakes change at once here, without the waiting and fading that the tick uses.
            copos[size_t(i)].estado = i < cantidad ? kCopoEnUso : kCopoSinUso;
        }
    }
}

void CClima::DarEstado(uint8_t (&bytes)[kTamEstadoLluvia]) const {
    EscribirEstadoClima(DarEstadoClima(), bytes);
}

// What DarEstadoClima can give for this kind: the amount within the drops or flakes there are,
// the target a fraction, a step that still converts to a whole amount, no negative lightning
// and a hold that can count down. Anything else would overrun the splash records or convert
// out of range at the next tick.
bool CClima::EsEstadoPosible(const TEstadoClima& s) const {
    // Follows PonerCantidad's thousandths: the snow limit is the number of flakes over 1000.
    const float maxCantidad = tipo == kClimaNieve ? float(kNumCoposClima) * 0.001f : 1.0f;
    const auto dentro = [](float valor, float maximo) {
        return std::isfinite(valor) && valor >= 0.0f && valor <= maximo;
    };
    return (s.flags & ~(kEstadoClimaAplicarCantidad | kEstadoClimaScript)) == 0 &&
           dentro(s.cantidad, maxCantidad) && dentro(s.objetivo, 1.0f) &&
           dentro(s.paso, float(kNumCoposClima)) &&
           dentro(s.frecuenciaRelampagos, std::numeric_limits<float>::max()) &&
           s.mantener != std::numeric_limits<int32_t>::min();
}

bool CClima::PonerEstado(const uint8_t (&bytes)[kTamEstadoLluvia]) {
    const TEstadoClima estadoLeido = LeerEstadoClima(bytes);
    // Checked before anything is stored, so a refused state leaves the weather as it was.
    if (!EsEstadoPosible(estadoLeido)) {
        return false;
    }
    PonerEstado(estadoLeido);
    return true;
}

void CClima::ModificarLluvia(const TCambioLluvia& cambio) {
    TEstadoClima s;
    // The amount in the change is a target. The flag for applying it at once is not set, so the
    // rain gets there at the given speed.
    s.objetivo = cambio.cantidad;
    s.frecuenciaRelampagos = cambio.relampagos;
    s.paso = cambio.velocidad;
    s.mantener = cambio.ticksMantener;
    s.flags = cambio.sinEfectoMision ? kEstadoClimaScript : 0;
    PonerEstado(s);
}

float CClima::DarNivelVelo() const {
    if (tipo == kClimaArena) {
        return DarFuerzaRafaga();
    }
    // The rain veil is already full at 200 drops, a fifth of the maximum.
    return tipo == kClimaNieve ? 0.0f : std::min(float(cantidad) * 0.005f, 1.0f);
}

uint32_t CClima::DarColorVelo(float nivel) const {
    if (nivel <= 0.0f) {
        return 0;
    }
    if (relampago != 0 && tiempoFrame <= 300) {
        // During a flash the white veil switches between two strengths every 150 ms and with each
        // tick: relampago 5 at 200 ms gives 5 + 1, even, so 0x40.
        const uint32_t alfa = ((relampago + tiempoFrame / 150) % 2 == 1) ? 0x70u : 0x40u;
        return alfa << 24 | 0xFFFFFFu;
    }
    // Only the alpha byte is set, so the veil is black: level 1 gives 0x30000000.
    return uint32_t(48.0f * nivel) << 24;
}
