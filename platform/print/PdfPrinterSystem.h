#pragma once

#include "platform/print/PrinterSystem.h"

#include <functional>
#include <vector>

namespace platform::print {

// A printer system whose one printer writes every job into a PDF file of a folder (job-01.pdf, job-02.pdf, ...),
// at a fixed resolution with no unprintable edges. Its dialogs are answered by functions the installer gives;
// without one they are cancelled.
class PdfPrinterSystem : public PrinterSystem {
public:
    static constexpr int kDefaultResolution = 600;

    explicit PdfPrinterSystem(QString folder, int resolution = kDefaultResolution);

    // Without a printer the system answers as a machine with none installed.
    void SetInstalled(bool installed) { m_installed = installed; }
    // The edges of the paper the printer cannot print on, in millimetres (none by default).
    void SetUnprintable(const QMarginsF& millimetres) { m_unprintable = millimetres; }
    void OnChoosePrinter(std::function<std::optional<PrinterChoice>(const PrinterSetup&, int copies)> answer) {
        m_choosePrinter = std::move(answer);
    }
    void OnSetUpPage(std::function<std::optional<PrinterSetup>(const PrinterSetup&)> answer) {
        m_setUpPage = std::move(answer);
    }

    // The files the jobs so far were written to, in order, and the dialogs asked.
    const std::vector<QString>& jobFiles() const { return m_jobFiles; }
    int printerDialogs() const { return m_printerDialogs; }
    int pageSetupDialogs() const { return m_pageSetupDialogs; }
    static QString printerName();

    std::optional<QString> DefaultPrinterName() override;
    QPageLayout PrinterLayout(const QString& printer) override;
    int Resolution(const QString& printer) override;
    std::optional<PrinterChoice> ChoosePrinter(QWidget* parent, const PrinterSetup& setup, int copies) override;
    std::optional<PrinterSetup> SetUpPage(QWidget* parent, const PrinterSetup& setup) override;
    std::unique_ptr<QPagedPaintDevice> OpenJob(const PrinterSetup& setup, const QString& title) override;

private:
    QString m_folder;
    int m_resolution;
    bool m_installed = true;
    QMarginsF m_unprintable;
    std::function<std::optional<PrinterChoice>(const PrinterSetup&, int)> m_choosePrinter;
    std::function<std::optional<PrinterSetup>(const PrinterSetup&)> m_setUpPage;
    std::vector<QString> m_jobFiles;
    int m_printerDialogs = 0;
    int m_pageSetupDialogs = 0;
};

}  // namespace platform::print
