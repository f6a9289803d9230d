// O pagamento por PIX estático: o QR Code do valor e a confirmação do operador.
#include "pos/forms/TFrmPagamentoPIXPDV.h"
#include "ui_TFrmPagamentoPIXPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"
#include "platform/util/QRCode.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

namespace {

// Shows a message box with no icon, titled with the application name and with a single Ok button,
// modally through ExibirModal.
void Mensagem(const QString& Texto, QWidget* Dono)
{
    QMessageBox Caixa(QMessageBox::NoIcon, QCoreApplication::applicationName(), Texto,
                      QMessageBox::Ok, Dono);
    ExibirModal(Caixa);
}

/// Uma falha de um passo da abertura, já com o texto do passo.
class EFalhaPIX : public std::runtime_error
{
public:
    // The text is stored as UTF-8 through toStdString, and Motivo decodes what() with fromUtf8, so
    // accented messages come back unchanged.
    explicit EFalhaPIX(const QString& Texto) : std::runtime_error(Texto.toStdString()) {}
};

QString Motivo(const std::exception& E)
{
    return QString::fromUtf8(E.what());
}

} // namespace

// PSP points at a member of this same object, so it stays valid for the dialog's whole lifetime.
TFrmPagamentoPIXPDV::TFrmPagamentoPIXPDV(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmPagamentoPIXPDV>())
{
    FUi->setupUi(this);
    DIDuPixCD1.Ambiente = ambProducao;
    DIDuPixCD1.Recebedor.CodCategoriaComerciante = 0;
    DIDuPixCD1.PSP = &DIDuPSPBancoDoBrasil1;
    LigarProtegido(FUi->btnConfirma, &QPushButton::clicked, this,
                   &TFrmPagamentoPIXPDV::btnConfirmaClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmPagamentoPIXPDV::~TFrmPagamentoPIXPDV() = default;

QLabel* TFrmPagamentoPIXPDV::imgQRE() const
{
    return FUi->imgQRE;
}
QLineEdit* TFrmPagamentoPIXPDV::fleQREValor() const
{
    return FUi->fleQREValor;
}
QLineEdit* TFrmPagamentoPIXPDV::edtQREInfoAdicional() const
{
    return FUi->edtQREInfoAdicional;
}
QPlainTextEdit* TFrmPagamentoPIXPDV::mQRE() const
{
    return FUi->mQRE;
}
QPushButton* TFrmPagamentoPIXPDV::btnConfirma() const
{
    return FUi->btnConfirma;
}
QPushButton* TFrmPagamentoPIXPDV::btnSair() const
{
    return FUi->btnSair;
}

// A non-positive value only warns and returns false, and no dialog is built. Otherwise the fields
// are filled before showing, because FormShow runs on show and reads them. The result is true only
// when the dialog is accepted, which btnConfirmaClick allows only after the QR Code exists.
bool TFrmPagamentoPIXPDV::ExibirPagamentoPIX(int AIDVenda, const QString& AInfoAdicional,
                                             Currency AValor, QWidget* Dono)
{
    if (AValor <= Currency()) {
        Mensagem(QStringLiteral("Valor deve ser maior que zero para gerar PIX."), Dono);
        return false;
    }
    TFrmPagamentoPIXPDV Dialogo(Dono);
    Dialogo.FValorReceber = AValor;
    Dialogo.FIDVenda = AIDVenda;
    Dialogo.FInfoAdicional = AInfoAdicional;
    return ExibirModal(Dialogo) == QDialog::Accepted;
}

void TFrmPagamentoPIXPDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    FormShow();
}

// The buttons are re-enabled on every show. The steps run in order (show value, validate,
// configure, generate), and the first one that throws skips the rest and shows its message.
void TFrmPagamentoPIXPDV::FormShow()
{
    FUi->btnConfirma->setEnabled(true);
    FUi->btnSair->setEnabled(true);
    try {
        ExibirValor();
        ValidarDados();
        ConfigurarPIX();
        GerarQRCode();
        FUi->btnConfirma->setFocus();
    } catch (const std::exception& E) {
        ExibirErro(Motivo(E));
        // Fecha assim que o laço modal começar; até lá nenhuma tecla confirma.
        FUi->btnConfirma->setEnabled(false);
        FUi->btnSair->setEnabled(false);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// Returns true for every key, so no key reaches the focused widget. Enter, F5 and Esc act only
// while their buttons are enabled, so after a failed opening none of them do anything.
bool TFrmPagamentoPIXPDV::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        if (FUi->btnConfirma->isEnabled())
            btnConfirmaClick();
        break;
    case Qt::Key_Escape:
        if (FUi->btnSair->isEnabled())
            reject();
        break;
    default:
        break;
    }
    return true;
}

// Clears the QR text and image, so nothing from an earlier generation stays visible if a later
// step fails.
void TFrmPagamentoPIXPDV::ExibirValor()
{
    FUi->fleQREValor->setText(FormatarValor(FValorReceber, 2));
    FUi->edtQREInfoAdicional->setText(FInfoAdicional);
    FUi->fleQREValor->setReadOnly(true);
    FUi->edtQREInfoAdicional->setReadOnly(true);
    FUi->mQRE->clear();
    FUi->imgQRE->clear();
}

// A missing FParametros counts the same as a missing key, and so does a key made only of spaces.
void TFrmPagamentoPIXPDV::ValidarDados()
{
    if (FValorReceber <= Currency())
        throw EFalhaPIX(QStringLiteral("Valor para PIX deve ser maior que zero."));
    if (FIDVenda < 1)
        throw EFalhaPIX(QStringLiteral("ID da venda deve ser informado."));
    if (!FParametros || FParametros->Empresa.ChavePIX.trimmed().isEmpty())
        throw EFalhaPIX(QStringLiteral("Chave PIX da empresa não configurada."));
}

// Any exception from the recipient setup is rethrown with a prefix. For example, a stored CEP of
// 1310100 becomes "01310100", and a CEP of zero or less is sent empty.
void TFrmPagamentoPIXPDV::ConfigurarPIX()
{
    try {
        const TParametrosEmpresa& Empresa = FParametros->Empresa;
        DIDuPixCD1.Recebedor.SetNome(Empresa.Nome);
        // O CEP guardado como número perde o zero da frente: volta a ter 8 dígitos.
        DIDuPixCD1.Recebedor.SetCEP(
            Empresa.Cep > 0 ? QStringLiteral("%1").arg(Empresa.Cep, 8, 10, QLatin1Char('0'))
                            : QString());
        DIDuPixCD1.Recebedor.SetCidade(Empresa.Cidade);
        DIDuPixCD1.Recebedor.UF = Empresa.UF;
        DIDuPixCD1.Ambiente = ambProducao;
        DIDuPixCD1.TimeOut = 90000;
        DIDuPSPBancoDoBrasil1.SetChavePIX(Empresa.ChavePIX);
    } catch (const std::exception& E) {
        throw EFalhaPIX(QStringLiteral("Erro ao configurar DIDu PIX: %1").arg(Motivo(E)));
    }
}

// The wait cursor is restored on both the success path and the failure path. The empty-text
// EFalhaPIX is also caught below and wrapped again, giving "Erro ao gerar QR Code PIX: Falha ao
// gerar código PIX.". Each module becomes one pixel, so the image side equals Matriz.Lado.
// FQRCodeGerado is set only after the pixmap is shown.
void TFrmPagamentoPIXPDV::GerarQRCode()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString Texto = DIDuPixCD1.GerarQRCodeEstatico(FValorReceber, FInfoAdicional,
                                                             QString::number(FIDVenda));
        if (Texto.trimmed().isEmpty())
            throw EFalhaPIX(QStringLiteral("Falha ao gerar código PIX."));
        FUi->mQRE->setPlainText(Texto);
        // O símbolo leva exatamente os bytes do texto, sem marca de ordem de bytes.
        const TMatrizQRCode Matriz = ::GerarQRCode(Texto, 1);
        QImage Imagem(Matriz.Lado, Matriz.Lado, QImage::Format_RGB32);
        for (int Y = 0; Y < Matriz.Lado; ++Y)
            for (int X = 0; X < Matriz.Lado; ++X)
                Imagem.setPixel(X, Y, Matriz.Preto(X, Y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        FUi->imgQRE->setPixmap(QPixmap::fromImage(Imagem));
        FQRCodeGerado = true;
    } catch (const std::exception& E) {
        QApplication::restoreOverrideCursor();
        throw EFalhaPIX(QStringLiteral("Erro ao gerar QR Code PIX: %1").arg(Motivo(E)));
    }
    QApplication::restoreOverrideCursor();
}

// Resetting the flag means a later confirm is refused until a new code has been generated.
void TFrmPagamentoPIXPDV::LimparQRCode()
{
    try {
        FUi->mQRE->clear();
        FUi->imgQRE->clear();
        FQRCodeGerado = false;
    } catch (...) {
    }
}

void TFrmPagamentoPIXPDV::ExibirErro(const QString& Texto)
{
    Mensagem(QStringLiteral("Erro: %1").arg(Texto), this);
}

void TFrmPagamentoPIXPDV::btnConfirmaClick()
{
    if (!FQRCodeGerado) {
        Mensagem(QStringLiteral("QR Code PIX não foi gerado corretamente."), this);
        return;
    }
    accept();
}

// Accept, reject and the delayed reject after a failure all pass through done, so the code is
// cleared before the dialog returns its result.
void TFrmPagamentoPIXPDV::done(int Resultado)
{
    LimparQRCode();
    TDialogoPDV::done(Resultado);
}
