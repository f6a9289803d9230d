// Janela "Sobre" do programa.
#include "core/forms/TFrmAboutBox.h"
#include "ui_TFrmAboutBox.h"

#include "core/ObjetosGlobais.h"
#include "core/TAtualizacaoSistema.h"
#include "core/TParametros.h"

#include <QCoreApplication>
#include <QGuiApplication>

// The window title and the product label both come from the application display name, read once
// here.
TFrmAboutBox::TFrmAboutBox(QWidget* Dono) : QDialog(Dono), FUi(std::make_unique<Ui::TFrmAboutBox>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Sistema ") + QGuiApplication::applicationDisplayName());
    FUi->lblProduto->setText(QGuiApplication::applicationDisplayName());
    connect(FUi->btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmAboutBox::~TFrmAboutBox() = default;

QLabel* TFrmAboutBox::lblVersaoSistema() const
{
    return FUi->lblVersaoSistema;
}
QLabel* TFrmAboutBox::lbRazaoSocial() const
{
    return FUi->lbRazaoSocial;
}
QLabel* TFrmAboutBox::lbCNPJ() const
{
    return FUi->lbCNPJ;
}

void TFrmAboutBox::showEvent(QShowEvent* Evento)
{
    // Runs before the base handler, so the labels are refreshed on every show and reflect the
    // current company parameters.
    FormShow();
    QDialog::showEvent(Evento);
}

void TFrmAboutBox::FormShow()
{
    FUi->lblVersaoSistema->setText(VersaoArquivoCompleta(QCoreApplication::applicationFilePath()) +
                                   QStringLiteral(" (v. 2025)"));
    // Without the global parameters, the company name is empty and the CNPJ label shows only its
    // prefix.
    FUi->lbRazaoSocial->setText(FParametros ? FParametros->Empresa.Nome : QString());
    FUi->lbCNPJ->setText(QStringLiteral("CNPJ: ") +
                         (FParametros ? FParametros->Empresa.CNPJ : QString()));
}
