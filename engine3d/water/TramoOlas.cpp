/*
 * Launches waves between two sampled lines and carries them through ticks and frames. A tick drops
 * finished waves, lets Emitir launch new ones once the countdown allows it, and advances those
 * alive. A frame's view test sets the visible flags that Interpolar and Dibujar obey, and the
 * active flag that decides whether the next ticks do any work. The wavelet kind replaces only
 * Emitir and Lanzar, and shares the launch test and the list.
 */
#include "engine3d/water/TramoOlas.h"

#include <algorithm>

#include "render/AleatorioPresentacion.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr uint32_t kRojo = 0xFFFF0000u;
constexpr uint32_t kBlanco = 0xFFFFFFFFu;
constexpr float kRadioMuestra = 0.2f;

// Red lines between consecutive samples and a white ring around each.
void DibujarMuestras(CRenderContext* contexto, const std::vector<TVector3>& muestras) {
    const TCuaternion plano;
    for (size_t i = 0; i < muestras.size(); i++) {
        if (i > 0) contexto->DibujarLinea3D(muestras[i - 1], muestras[i], kRojo);
        contexto->DibujarCirculo3D(muestras[i], kRadioMuestra, plano, kBlanco);
    }
}

}  // namespace

int CTramoOlas::Init(COlas* nuevoPropietario, const std::vector<TVector3>& inicio,
                     const std::vector<TVector3>& rotura, int32_t nuevaTextura,
                     bool sinPreejecutar, int32_t pasosPorSegundo) {
    olas.clear();
    propietario = nuevoPropietario;
    // Equal counts matter because launches evaluate both splines at the same t to pair a start
    // with its end.
    if (inicio.size() < 2 || inicio.size() != rotura.size()) return 1;
    const auto n = static_cast<int>(inicio.size());
    if (lineaInicio.Construir(n, inicio.data(), nullptr, nullptr) != 0 ||
        lineaRotura.Construir(n, rotura.data(), nullptr, nullptr) != 0) {
        return 1;
    }
    muestrasInicio = inicio;
    muestrasRotura = rotura;
    textura = nuevaTextura;
    // A rate of zero or less falls back to 15, since the countdowns divide by it.
    pasos = pasosPorSegundo > 0 ? pasosPorSegundo : 15;
    longitud = 0.0f;
    for (size_t i = 1; i < inicio.size(); i++) longitud += inicio[i].Restar(inicio[i - 1]).Modulo();
    activo = true;
    cuenta = 0;
    if (!sinPreejecutar) {
        // At 15 ticks a second this is 150 ticks plus a random part of up to 60. The active flag
        // must already be set, or these ticks would not advance the waves.
        const auto ticks = static_cast<int32_t>(AleatorioPresentacion01() * static_cast<float>(4 * pasos) +
                                                static_cast<float>(10 * pasos));
        for (int32_t i = 0; i < ticks; i++) Actualizar();
    }
    return 0;
}

void CTramoOlas::Actualizar() {
    olas.erase(std::remove_if(olas.begin(), olas.end(),
                              [](const TRegistroOla& r) { return r.ola->Terminada(); }),
               olas.end());
    // A coast with waves but none in view launches nothing, and its countdown stands still. An
    // empty one must still try: the view test leaves it inactive, and only a launch through
    // Anyadir can wake it.
    if (activo || olas.empty()) Emitir();
    if (!activo) return;
    for (TRegistroOla& registro : olas) registro.ola->Actualizar();
}

void CTramoOlas::CalcularVisibles(const TLuzTerreno* luz, CRenderContext* contexto) {
    ProbarVista(PruebaVistaContexto(contexto), luz);
}

void CTramoOlas::ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz) {
    // Activity is worked out afresh on each test, so one visible wave is enough to keep the whole
    // coast moving, hidden waves included.
    activo = false;
    for (TRegistroOla& registro : olas) {
        TVector3 minimo, maximo;
        registro.ola->DarCaja(&minimo, &maximo);
        registro.visible = enVista(minimo, maximo);
        if (!registro.visible) continue;
        if (luz) registro.ola->Iluminar(*luz);
        activo = true;
    }
}

void CTramoOlas::Interpolar(float f) {
    for (TRegistroOla& registro : olas) {
        if (registro.visible) registro.ola->Interpolar(f);
    }
}

void CTramoOlas::Dibujar(CRenderContext* contexto) const {
    for (const TRegistroOla& registro : olas) {
        if (registro.visible) registro.ola->Dibujar(contexto);
    }
}

void CTramoOlas::DibujarDepuracion(CRenderContext* contexto) const {
    for (const std::vector<TVector3>* muestras : {&muestrasInicio, &muestrasRotura}) {
        DibujarMuestras(contexto, *muestras);
    }
}

int32_t CTramoOlas::PuedeEmitir() {
    // One launch place per two units of coast, rounded down: 15 units give 7, and less than 2
    // units give 0, which never launches.
    const auto n = static_cast<int32_t>(longitud * 0.5f);
    // The countdown runs on even while the coast is full.
    if (cuenta-- > 0) return -1;
    // The limit is tested before the launch, so a row may pass it: with n = 7, 13 live waves still
    // let 7 more in.
    if (static_cast<int32_t>(olas.size()) >= 2 * n || n == 0) return -1;
    return n;
}

void CTramoOlas::Emitir() {
    const int32_t n = PuedeEmitir();
    if (n < 0) return;
    for (int32_t i = 0; i < n; i++) {
        // Each wave gets a random point within its own nth of the line, which spreads the row
        // without regular gaps. For n = 4, i = 2 and a random 0.5, t is 0.625.
        const float t = (static_cast<float>(i) + AleatorioPresentacion01()) / static_cast<float>(n);
        TVector3 a, b;
        lineaInicio.Evaluar(t, &a);
        lineaRotura.Evaluar(t, &b);
        // The waves at both ends of the row are kept smaller, from 2 to 3 in size against 2 to 4
        // for the others.
        const float escala = (i == 0 || i == n - 1) ? 1.0f : 2.0f;
        Lanzar(a, b, AleatorioPresentacion01() * escala + 2.0f);
    }
    // At 15 ticks a second the wait is 70 ticks plus a random part of up to 30.
    cuenta = 1050 / pasos +
             static_cast<int32_t>(AleatorioPresentacion01() * static_cast<float>(1500 / pasos - 1050 / pasos));
}

void CTramoOlas::Lanzar(const TVector3& inicio, const TVector3& fin, float tamano) {
    auto ola = std::make_unique<COla>();
    // A wave whose Init fails is dropped here, and the row goes on without it.
    if (ola->Init(propietario, inicio, fin, tamano, textura) == 0) Anyadir(std::move(ola));
}

void CTramoOlas::Anyadir(std::unique_ptr<COla> ola) {
    // A new wave counts as visible until the next view test, so it can be interpolated and drawn
    // before then.
    olas.push_back({std::move(ola), true});
    activo = true;
}

void CTramoOndas::Emitir() {
    const int32_t n = PuedeEmitir();
    if (n < 0) return;
    // Picks one of the n places and then a point inside it, so a single wavelet starts per launch:
    // n = 10, k = 3 and a random 0.5 give t = 0.35.
    const auto k = static_cast<int32_t>(AleatorioPresentacion01() * static_cast<float>(n));
    const float t = (AleatorioPresentacion01() + static_cast<float>(k)) / static_cast<float>(n);
    TVector3 a, b;
    lineaInicio.Evaluar(t, &a);
    lineaRotura.Evaluar(t, &b);
    Lanzar(a, b, AleatorioPresentacion01() * 1.2f + 0.5f);
    // The wait is shorter than for rows: 15 to 25 ticks at 15 a second.
    cuenta = 225 / pasos +
             static_cast<int32_t>(AleatorioPresentacion01() * static_cast<float>(375 / pasos - 225 / pasos));
}

// A wavelet starts somewhere between the two lines and runs one unit.
void CTramoOndas::Lanzar(const TVector3& inicio, const TVector3& fin, float tamano) {
    const TVector3 d = fin.Restar(inicio);
    const float distancia = d.Modulo();
    const TVector3 u = d.Normalizado(0.000001f);
    const TVector3 desde = inicio.Sumar(u.Escalar(distancia * AleatorioPresentacion01()));
    auto onda = std::make_unique<COnda>();
    if (onda->Init(propietario, desde, desde.Sumar(u), tamano, DarTextura()) == 0) {
        Anyadir(std::move(onda));
    }
}
